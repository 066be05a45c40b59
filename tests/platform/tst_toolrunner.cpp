/*
 * Tests runTool. A path that can't be started gives no result at all. Otherwise the result holds
 * the exit status and the standard output, with a death by signal reported as 128 plus the signal.
 * A time limit sends TERM, then KILL after a grace period, to the whole process group. Arguments
 * arrive unchanged, the child gets a search path from toolSearchPath, and output past a cap fails
 * the run. Each tool is a shell script made by FixtureHome::makeTool.
 */
#include "platform/ToolRunner.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QTest>
#include <csignal>
#include <sys/stat.h>

using namespace tidwick;
using tidwick::testing::FixtureHome;

namespace {

// Short limits keep the suite quick; the bounds checked against them are
// generous, since what matters is that the call returns at all.
constexpr double shortLimit = 0.5;
// A first field of 0.5, and a second field, maxOutputBytes, of 64 MiB, which is large enough not
// to matter in these tests.
const ToolLimits shortGrace{0.5, 64 * 1024 * 1024};

// Running, not merely a zombie: where nothing reaps orphans, an ended
// grandchild stays one.
bool isAlive(pid_t pid)
{
    // A missing /proc entry means the process is gone, so false.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the command name in parentheses; the last ')' is used because a
    // name may itself hold one. For "123 (sleep) S ..." the ')' is at index 10 and the state 'S'
    // at index 12, so the process is alive.
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && line.size() > afterName + 2 && line.at(afterName + 2) != 'Z'
           && line.at(afterName + 2) != 'X';
}

// Reads the pid a script wrote; 0 when the file isn't there, which the tests reject with a "> 0"
// check.
pid_t pidFrom(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toLongLong()) : 0;
}

} // namespace

class TestToolRunner : public QObject
{
    Q_OBJECT
private slots:
    void cannotStart_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "bin/nothing" << "missing";
        QTest::newRow("not executable") << "bin/plain" << "plain";
        QTest::newRow("folder") << "bin" << "folder";
        // The relative row passes the bare name "sh", which a PATH search would find, yet it must
        // still be refused.
        QTest::newRow("relative path") << "" << "relative";
        QTest::newRow("bad interpreter") << "bin/broken" << "broken";
    }

    void cannotStart()
    {
        QFETCH(QString, relative);
        QFETCH(QString, kind);
        FixtureHome fx;
        // bin/plain is written without being made executable; bin/broken is made executable so
        // starting it fails on its missing interpreter rather than on permissions.
        fx.writeText(fx.rootPath(QStringLiteral("bin/plain")), "#!/bin/sh\necho hi\n");
        fx.writeText(fx.rootPath(QStringLiteral("bin/broken")), "#!/no/such/shell\necho hi\n");
        ::chmod(QFile::encodeName(fx.rootPath(QStringLiteral("bin/broken"))).constData(), 0755);
        const QString path = kind == QLatin1String("relative") ? QStringLiteral("sh")
                                                                : fx.rootPath(relative);
        // Had any row started, "sh -c 'exit 0'" would have given status 0; no value at all means
        // it never started.
        QVERIFY(!runTool(path, {QStringLiteral("-c"), QStringLiteral("exit 0")}, 5).has_value());
    }

    void statusAndOutput_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("success") << QByteArray("printf 'one\\ntwo\\n'") << 0 << QByteArray("one\ntwo\n");
        QTest::newRow("nonzero kept with output") << QByteArray("echo partial; exit 3") << 3
                                                  << QByteArray("partial\n");
        // Only standard output is captured: what goes to stderr leaves the output empty.
        QTest::newRow("stderr only") << QByteArray("echo oops >&2") << 0 << QByteArray();
        // The shell kills itself with SIGSEGV; a crash is reported as 128 + SIGSEGV, never 0, and
        // what was printed before it is kept.
        QTest::newRow("crash is never 0") << QByteArray("echo before; kill -SEGV $$") << 128 + SIGSEGV
                                          << QByteArray("before\n");
        // Closing stdout early does not end the wait: the status 4 given after the sleep is still
        // reported.
        QTest::newRow("closed output, then exit") << QByteArray("echo x; exec >&-; sleep 0.3; exit 4")
                                                  << 4 << QByteArray("x\n");
        // The child's stdin gives end of file at once, so read fails and "eof" is printed.
        QTest::newRow("stdin is empty") << QByteArray("if read line; then echo got; else echo eof; fi")
                                        << 0 << QByteArray("eof\n");
    }

    void statusAndOutput()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, output);
        FixtureHome fx;
        const QString tool = fx.makeTool(fx.rootPath(QStringLiteral("bin/tool")), body);
        // 20 seconds is far longer than any of these bodies run.
        const auto result = runTool(tool, {}, 20);
        QVERIFY(result.has_value());
        QCOMPARE(result->status, status);
        QCOMPARE(result->output, output);
    }

    void sleeperEndsAtItsLimit()
    {
        FixtureHome fx;
        const QString tool = fx.makeTool(fx.rootPath(QStringLiteral("bin/sleeper")),
                                         "echo partial\nsleep 60\necho never");
        // At the limit the sleeper is ended by SIGTERM; "partial" was printed before and "never"
        // never is.
        const auto result = runTool(tool, {}, shortLimit, shortGrace);
        QVERIFY(result.has_value());
        QCOMPARE(result->status, 128 + SIGTERM);
        QCOMPARE(result->output, QByteArray("partial\n"));
    }

    void childIgnoringTermIsKilled()
    {
        FixtureHome fx;
        // An ignored signal stays ignored across exec, so the sleep ignores it too.
        const QString tool = fx.makeTool(fx.rootPath(QStringLiteral("bin/stubborn")),
                                         "trap '' TERM\necho before\nsleep 60\necho after");
        // Timed so a call that waits out the child's 60-second sleep fails.
        QElapsedTimer timer;
        timer.start();
        const auto result = runTool(tool, {}, shortLimit, shortGrace);
        QVERIFY(result.has_value());
        // TERM is ignored, so the child is ended by SIGKILL after the grace period.
        QCOMPARE(result->status, 128 + SIGKILL);
        QCOMPARE(result->output, QByteArray("before\n"));
        QVERIFY2(timer.elapsed() < 30'000, "the call waited for the child's own end");
    }

    void backgroundJobEndsWithTheCall_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("holding the pipe") << QByteArray("sleep 60 &");
        QTest::newRow("output closed") << QByteArray("sleep 60 >/dev/null &");
        // An ignored signal stays ignored across exec, so only SIGKILL ends it.
        QTest::newRow("ignoring TERM") << QByteArray("trap '' TERM\nsleep 60 &\ntrap - TERM");
    }
    void backgroundJobEndsWithTheCall()
    {
        QFETCH(QByteArray, body);
        FixtureHome fx;
        const QString pidFile = fx.rootPath(QStringLiteral("grandchild.pid"));
        // The script writes its background job's pid ($!) to the file named by its first argument,
        // prints "done" and exits 0 while the job still runs.
        const QString tool = fx.makeTool(fx.rootPath(QStringLiteral("bin/parent")),
                                         body + "\necho $! > \"$1\"\necho done\nexit 0");
        QElapsedTimer timer;
        timer.start();
        // A 120-second limit, so the limit does not end the run; the call must return soon after
        // the parent exits and end the background job itself.
        const auto result = runTool(tool, {pidFile}, 120, shortGrace);
        const pid_t grandchild = pidFrom(pidFile);
        // Checked right after the call returns; a survivor is killed before any assertion, so a
        // failing check does not leave it running.
        const bool aliveAtReturn = grandchild > 0 && isAlive(grandchild);
        if (aliveAtReturn)
            ::kill(grandchild, SIGKILL);
        QVERIFY(grandchild > 0);
        QVERIFY(result.has_value());
        QCOMPARE(result->status, 0);
        QCOMPARE(result->output, QByteArray("done\n"));
        QVERIFY2(!aliveAtReturn, "the tool's background job outlived the call");
        QVERIFY2(timer.elapsed() < 30'000, "the call waited for the background job");
    }

    void limitEndsTheWholeGroup()
    {
        FixtureHome fx;
        const QString pidFile = fx.rootPath(QStringLiteral("grandchild.pid"));
        const QString tool = fx.makeTool(fx.rootPath(QStringLiteral("bin/parent")),
                                         "sleep 60 &\necho $! > \"$1\"\nwait");
        const auto result = runTool(tool, {pidFile}, shortLimit, shortGrace);
        QVERIFY(result.has_value());
        QVERIFY(result->status != 0);
        const pid_t grandchild = pidFrom(pidFile);
        QVERIFY(grandchild > 0);
        // Polled for up to 10 seconds, since the grandchild may take a moment to die after the
        // call returns.
        QTRY_VERIFY_WITH_TIMEOUT(!isAlive(grandchild), 10'000);
    }

    void argumentsArriveUnchanged()
    {
        FixtureHome fx;
        const QString marker = fx.rootPath(QStringLiteral("touched"));
        // Quoting, command substitution, a separator, a glob, an empty argument, a leading dash,
        // an environment reference, control characters and non-ASCII text; each must reach the
        // tool unchanged and none may run as shell syntax.
        const QStringList arguments{
            QStringLiteral("two words"),
            QStringLiteral("$(touch %1)").arg(marker),
            QStringLiteral("; touch %1").arg(marker),
            QStringLiteral("`touch %1`").arg(marker),
            QStringLiteral("*"),
            QStringLiteral("'\"\\"),
            QString(),
            QStringLiteral("-n"),
            QStringLiteral("$HOME"),
            QStringLiteral("tab\there\nnewline"),
            QStringLiteral("caf\u00e9 \u2014 \u00b7"),
        };
        // The tool prints each argument followed by a NUL byte, so arguments holding newlines or
        // tabs stay separate.
        const QString tool = fx.makeTool(fx.rootPath(QStringLiteral("bin/echoargs")),
                                         "for a in \"$@\"; do printf '%s\\0' \"$a\"; done");
        const auto result = runTool(tool, arguments, 20);
        QVERIFY(result.has_value());
        QCOMPARE(result->status, 0);
        QList<QByteArray> received = result->output.split('\0');
        // The final NUL leaves an empty element after the split; it is removed and checked to be
        // empty.
        QCOMPARE(received.takeLast(), QByteArray());
        QStringList decoded;
        for (const QByteArray &argument : received)
            decoded.append(QString::fromUtf8(argument));
        QCOMPARE(decoded, arguments);
        // No marker file: none of the arguments ran through a shell.
        QVERIFY(!QFile::exists(marker));
    }

    void searchPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<QString>>("inherited");
        QTest::addColumn<QString>("expected");
        // The path is the tool's own folder, then /usr/local/bin and /opt/homebrew/bin, then the
        // inherited PATH. Without PATH, /usr/bin:/bin is appended; an empty PATH is appended as
        // empty, leaving a trailing ':'; a tool at "/" has the folder "/".
        QTest::newRow("own folder first") << "/usr/bin/xcrun" << std::optional<QString>("/usr/bin:/bin")
                                          << "/usr/bin:/usr/local/bin:/opt/homebrew/bin:/usr/bin:/bin";
        QTest::newRow("no PATH") << "/opt/x/tool" << std::optional<QString>()
                                 << "/opt/x:/usr/local/bin:/opt/homebrew/bin:/usr/bin:/bin";
        QTest::newRow("empty PATH") << "/opt/x/tool" << std::optional<QString>(QString())
                                    << "/opt/x:/usr/local/bin:/opt/homebrew/bin:";
        QTest::newRow("at the root") << "/tool" << std::optional<QString>("/bin")
                                     << "/:/usr/local/bin:/opt/homebrew/bin:/bin";
    }

    void searchPath()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<QString>, inherited);
        QFETCH(QString, expected);
        QCOMPARE(toolSearchPath(path, inherited), expected);
    }

    void childSeesThatPath()
    {
        FixtureHome fx;
        const QString tool = fx.makeTool(fx.rootPath(QStringLiteral("bin/showpath")),
                                         "printf '%s' \"$PATH\"");
        const QString folder = fx.rootPath(QStringLiteral("bin"));
        // The test's own PATH is saved and restored after the two runs; qunsetenv gives the "no
        // PATH" case.
        const QByteArray saved = qgetenv("PATH");
        qputenv("PATH", "/first:/second");
        const auto withPath = runTool(tool, {}, 20);
        qunsetenv("PATH");
        const auto withoutPath = runTool(tool, {}, 20);
        qputenv("PATH", saved);
        QVERIFY(withPath && withoutPath);
        // The same composition as in searchPath, seen from inside the child through the real
        // environment.
        QCOMPARE(QString::fromUtf8(withPath->output),
                 folder + QStringLiteral(":/usr/local/bin:/opt/homebrew/bin:/first:/second"));
        QCOMPARE(QString::fromUtf8(withoutPath->output),
                 folder + QStringLiteral(":/usr/local/bin:/opt/homebrew/bin:/usr/bin:/bin"));
    }

    void outputCap_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<bool>("fails");
        // With a cap of 4000 bytes, exactly 4000 passes; one byte more fails with a nonzero
        // status; 50 MB fails while the writer is still running, and the call still returns.
        QTest::newRow("at the cap") << 4000 << false;
        QTest::newRow("one byte over") << 4001 << true;
        QTest::newRow("far over, still running") << 50'000'000 << true;
    }

    void outputCap()
    {
        QFETCH(int, written);
        QFETCH(bool, fails);
        FixtureHome fx;
        const QString tool = fx.makeTool(fx.rootPath(QStringLiteral("bin/talker")),
                                         "head -c \"$1\" /dev/zero\nexit 0");
        // The second field is maxOutputBytes, the cap checked below.
        const ToolLimits smallCap{0.5, 4000};
        const auto result = runTool(tool, {QString::number(written)}, 60, smallCap);
        QVERIFY(result.has_value());
        // The run fails exactly when its output went over the cap, and the output kept never
        // exceeds the cap.
        QCOMPARE(result->status != 0, fails);
        QVERIFY(result->output.size() <= smallCap.maxOutputBytes);
        if (!fails)
            QCOMPARE(result->output, QByteArray(written, '\0'));
    }
};

QTEST_GUILESS_MAIN(TestToolRunner)
#include "tst_toolrunner.moc"
