/*
 * Tests the quitter that asks an application's process to end, plus the helper that boots out a
 * launch agent. Real processes are started from system programs copied into fixture bundles, so
 * their executable lies inside the bundle. Each request is then polled through hasEnded(). Cases
 * cover a process that ends on the request, one that traps it, a reused id now running something
 * else, another user's process, one already gone, the counting fake, and the arguments given to
 * launchctl.
 */
#include "platform/ApplicationQuitter.h"
#include "platform/LaunchAgents.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidwick;
using tidwick::testing::FixtureHome;

namespace {

// The user and group id the foreign process switches to; used only when the test runs as root.
constexpr uid_t nobody = 65534;

// A bundle whose executable is a copy of a system program, so that a
// process started from it runs from inside the bundle.
QString bundleRunning(FixtureHome &fx, const QString &name, const QString &program)
{
    const QString app = fx.makeApp(fx.rootPath(QStringLiteral("Applications")), name, QStringLiteral("com.example.") + name);
    const QString exe = app + QStringLiteral("/Contents/MacOS/") + name;
    QFile::remove(exe);
    // An empty string tells the caller the copy failed; every caller checks it with QVERIFY.
    if (!QFile::copy(program, exe))
        return {};
    // Execute for all and read for others, so a process running as another user can still start
    // the copy.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                   | QFileDevice::ExeOther | QFileDevice::ReadOther);
    return app;
}

bool isAlive(qint64 pid)
{
    // Signal 0 sends nothing and only checks the process. The call also fails when the caller may
    // not signal it.
    return ::kill(pid_t(pid), 0) == 0;
}

// A few polls' worth of time, to see that nothing happens.
void settle()
{
    QTest::qWait(150);
}

// 0755 lets every user enter and list the folder, so a process running as nobody can reach the
// executable.
void openToEveryone(const QString &path)
{
    ::chmod(QFile::encodeName(path).constData(), 0755);
}

} // namespace

class TestAppQuitter : public QObject
{
    Q_OBJECT
private slots:
    // sleep sets no handler, so the request ends it by SIGTERM. QProcess then reports a crash exit
    // with the signal number as the exit code.
    void quitsAnApplicationThatEndsOnRequest()
    {
        FixtureHome fx;
        const QString app = bundleRunning(fx, QStringLiteral("Sleeper"), QStringLiteral("/bin/sleep"));
        QVERIFY(!app.isEmpty());
        QProcess sleeper;
        sleeper.start(app + QStringLiteral("/Contents/MacOS/Sleeper"), {QStringLiteral("30")});
        QVERIFY(sleeper.waitForStarted());

        ProcessQuitter quitter;
        const auto request = quitter.requestQuit({sleeper.processId(), app, QStringLiteral("com.example.Sleeper")});
        QTRY_VERIFY(request->hasEnded());
        QTRY_COMPARE(sleeper.state(), QProcess::NotRunning);
        QCOMPARE(sleeper.exitStatus(), QProcess::CrashExit);
        QCOMPARE(sleeper.exitCode(), SIGTERM);
    }

    void aProcessThatIgnoresTheRequestDoesNotEnd()
    {
        FixtureHome fx;
        const QString app = bundleRunning(fx, QStringLiteral("Stubborn"), QStringLiteral("/bin/sh"));
        QVERIFY(!app.isEmpty());
        QProcess stubborn;
        stubborn.start(app + QStringLiteral("/Contents/MacOS/Stubborn"),
                       {QStringLiteral("-c"), QStringLiteral("trap '' TERM; echo ready; while :; do sleep 0.05; done")});
        // Waits for "ready" so the trap is in place first. Otherwise the shell could die on TERM
        // and hide the case being tested.
        QVERIFY(stubborn.waitForReadyRead(5000));  // the trap is set

        ProcessQuitter quitter;
        const auto request = quitter.requestQuit({stubborn.processId(), app, std::nullopt});
        settle();
        // After the polls, the request still reports not ended while the process lives.
        QVERIFY(!request->hasEnded());
        QVERIFY(isAlive(stubborn.processId()));
        stubborn.kill();
        QVERIFY(stubborn.waitForFinished(5000));
        // The same request now reports ended, so each hasEnded call checks the process again
        // rather than keeping its first answer.
        QVERIFY(request->hasEnded());
    }

    // Its id may have been reused: a process that runs something else now
    // is never signalled, and the application counts as ended.
    void aProcessRunningSomethingElseIsLeftAlone()
    {
        FixtureHome fx;
        const QString app = fx.makeApp(fx.rootPath(QStringLiteral("Applications")), QStringLiteral("Gone"),
                                       QStringLiteral("com.example.Gone"));
        QProcess other;
        other.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(other.waitForStarted());
        // The pid runs /bin/sleep, not anything inside the Gone bundle. The request counts as
        // ended at once, and the later state check shows no signal reached it.
        const auto request = ProcessQuitter().requestQuit({other.processId(), app, std::nullopt});
        QVERIFY(request->hasEnded());
        settle();
        QCOMPARE(other.state(), QProcess::Running);
        other.kill();
        other.waitForFinished();
    }

    void aProcessOfAnotherUserIsNeverSignalled()
    {
        // setgid and setuid to another user need root.
        if (::getuid() != 0)
            QSKIP("starting a process as another user needs root");
        FixtureHome fx;
        const QString app = bundleRunning(fx, QStringLiteral("Shared"), QStringLiteral("/bin/sleep"));
        QVERIFY(!app.isEmpty());
        // Walks up from the bundle through each parent, opening only folders under the fixture
        // root. For example, "/t/A.app" becomes "/t", then left(0) gives "" and the loop stops.
        for (QString folder = app; folder.size() > 1; folder = folder.left(folder.lastIndexOf(QLatin1Char('/'))))
            if (folder.startsWith(fx.root()))
                openToEveryone(folder);
        QProcess foreign;
        // Runs in the child before exec. The group is set first, because after setuid the child
        // could no longer change it. Exit 97 marks a failed switch, which the Running check after
        // the wait catches.
        foreign.setChildProcessModifier([] {
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(97);
        });
        foreign.start(app + QStringLiteral("/Contents/MacOS/Shared"), {QStringLiteral("30")});
        QVERIFY(foreign.waitForStarted());
        QTest::qWait(50);
        QCOMPARE(foreign.state(), QProcess::Running);

        // Even with the bundle path matching, another user's process is not signalled and the
        // request does not report it ended.
        const auto request = ProcessQuitter().requestQuit({foreign.processId(), app, std::nullopt});
        settle();
        QVERIFY(!request->hasEnded());
        QCOMPARE(foreign.state(), QProcess::Running);
        foreign.kill();
        QVERIFY(foreign.waitForFinished(5000));
    }

    void aProcessThatIsGoneHasEnded()
    {
        QProcess brief;
        brief.start(QStringLiteral("/bin/true"));
        QVERIFY(brief.waitForStarted());
        const qint64 pid = brief.processId();
        QVERIFY(brief.waitForFinished(5000));
        // A pid whose process has already exited counts as ended at once.
        QVERIFY(ProcessQuitter().requestQuit({pid, QStringLiteral("/Applications/X.app"), {}})->hasEnded());
        // Pid 0 must not count as ended.
        QVERIFY(!ProcessQuitter().requestQuit({0, QStringLiteral("/Applications/X.app"), {}})->hasEnded());
    }

    // FakeApplicationQuitter(2) answers false to the first two hasEnded calls and true to the
    // third. The never value keeps answering false. requests() records each request made on that
    // instance.
    void fakeQuitterCountsChecks()
    {
        FakeApplicationQuitter twice(2);
        const auto request = twice.requestQuit({7, QStringLiteral("/A.app"), {}});
        QVERIFY(!request->hasEnded());
        QVERIFY(!request->hasEnded());
        QVERIFY(request->hasEnded());
        FakeApplicationQuitter never(FakeApplicationQuitter::never);
        QVERIFY(!never.requestQuit({8, QStringLiteral("/B.app"), {}})->hasEnded());
        QCOMPARE(twice.requests().size(), 1);
        QCOMPARE(twice.requests().first().pid, 7);
    }

    void bootoutRunsTheToolWithTheUsersDomain()
    {
        FixtureHome fx;
        const QString log = fx.rootPath(QStringLiteral("launchctl.log"));
        const QString tool = fx.makeTool(fx.rootPath(QStringLiteral("bin/launchctl")),
                                         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.toUtf8() + "'; done");
        const QString agent = fx.homePath(QStringLiteral("Library/LaunchAgents/com.example.Tool helper.plist"));
        bootoutLaunchAgent(tool, agent, 5);
        QFile recorded(log);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        // Expects bootout, the gui domain of the current uid, then the agent path, kept whole as
        // one argument despite the space.
        QCOMPARE(QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("bootout"), QStringLiteral("gui/%1").arg(::getuid()), agent}));

        // No tool (as on Linux): nothing runs, nothing fails.
        bootoutLaunchAgent(fx.rootPath(QStringLiteral("bin/none")), agent, 5);
    }
};

QTEST_GUILESS_MAIN(TestAppQuitter)
#include "tst_appquitter.moc"
