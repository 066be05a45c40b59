/*
 * Tests opening a URL through the desktop's opener program. DesktopOpener::find picks xdg-open, or
 * else "gio open", from a colon-separated folder list, and openWithDesktop runs it and turns its
 * outcome into true or false. Fake openers written by the fixture record their argument count and
 * first argument, their pid and any leaked descriptor, then end the way each row picks.
 */
#include "platform/DesktopOpener.h"
#include "support/FixtureHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>
#include <unistd.h>

using namespace tidwick;
using tidwick::testing::FixtureHome;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // Returns the whole file, or an empty array when it cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The session a process leads or belongs to, from /proc/<pid>/stat.
pid_t sessionOf(pid_t pid)
{
    const QByteArray stat = contents(QStringLiteral("/proc/%1/stat").arg(pid));
    // The command name in parentheses may hold spaces, so splitting starts two bytes after the
    // last ')'. The fields then run state, parent, group, session: "5 (a b) S 1 5 7 …" gives "S 1
    // 5 7" and the session 7 at index 3.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // -1 when the stat file was unreadable or too short.
    return fields.size() > 3 ? pid_t(fields.at(3).toInt()) : -1;
}

} // namespace

class TestDesktopOpener : public QObject
{
    Q_OBJECT
private slots:
    // What the opener's exit says: taken, or nothing could take it; one
    // that keeps running shows the item itself.
    void theOpenersStatusIsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<bool>("opened");
        QTest::newRow("taken") << QByteArray("exit 0") << true;
        QTest::newRow("no method available") << QByteArray("exit 3") << false;
        QTest::newRow("the handler failed") << QByteArray("exit 4") << false;
        QTest::newRow("crashed") << QByteArray("kill -SEGV $$") << false;
        QTest::newRow("still showing") << QByteArray("exec sleep 60") << true;
    }

    void theOpenersStatusIsTheAnswer()
    {
        QFETCH(QByteArray, ending);
        QFETCH(bool, opened);
        FixtureHome fx;
        const QString seen = fx.rootPath(QStringLiteral("seen"));
        // A descriptor of ours that is not closed on exec must not reach it.
        int ours[2];
        // pipe() descriptors are not closed on exec. The fake opener checks for the write end
        // under /proc/$$/fd and writes "leaked" if it finds it.
        QCOMPARE(::pipe(ours), 0);
        fx.makeTool(fx.rootPath(QStringLiteral("bin/xdg-open")),
                    QByteArray("printf '%s\\n' \"$#\" \"$1\" > '") + seen.toUtf8() + "'\n"
                        + "[ -e /proc/$$/fd/" + QByteArray::number(ours[1]) + " ] && echo leaked >> '"
                        + seen.toUtf8() + "'\n"
                        + "echo $$ > '" + seen.toUtf8() + ".pid'\n" + ending);
        const DesktopOpener opener = DesktopOpener::find(fx.rootPath(QStringLiteral("bin")));
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/home/ann/Big #1 Café"));

        // The opener that keeps running must count as opened once the wait runs out, so that row
        // gets the short wait. The others get a long one so they finish first.
        QCOMPARE(openWithDesktop(opener, url, opened && ending.startsWith("exec") ? 0.5 : 60), opened);
        ::close(ours[0]);
        ::close(ours[1]);
        // One argument, the encoded URL; nothing leaked.
        QCOMPARE(contents(seen), QByteArray("1\nfile:///home/ann/Big%20%231%20Caf%C3%A9\n"));
        if (ending.startsWith("exec")) {
            // What it started lives on in a session of its own.
            const pid_t running = contents(seen + QStringLiteral(".pid")).trimmed().toInt();
            QVERIFY(running > 0);
            QCOMPARE(::kill(running, 0), 0);
            // The opener's process must be in a session other than the test's own, so it outlives
            // the caller's session.
            QVERIFY(sessionOf(running) != ::getsid(0));
            ::kill(running, SIGKILL);
        }
    }

    void theDesktopsOpenerIsFoundOnThePath_data()
    {
        QTest::addColumn<QStringList>("tools");  // "folder/name"
        QTest::addColumn<QString>("found");      // "folder/name" or ""
        QTest::addColumn<QStringList>("arguments");
        // xdg-open wins even though gio sits in an earlier folder.
        QTest::newRow("xdg-open first") << QStringList{"a/gio", "c/xdg-open"} << "c/xdg-open" << QStringList{};
        QTest::newRow("else gio open") << QStringList{"c/gio"} << "c/gio" << QStringList{"open"};
        // The relative folder b is skipped, so gio in a is chosen over b's xdg-open.
        QTest::newRow("a relative folder is passed by") << QStringList{"b/xdg-open", "a/gio"} << "a/gio"
                                                        << QStringList{"open"};
        QTest::newRow("none") << QStringList{"a/opener"} << QString() << QStringList{};
    }

    void theDesktopsOpenerIsFoundOnThePath()
    {
        QFETCH(QStringList, tools);
        QFETCH(QString, found);
        QFETCH(QStringList, arguments);
        FixtureHome fx;
        for (const QString &tool : tools)
            fx.makeTool(fx.rootPath(tool), "exit 0");
        // "b" is a relative folder: it would name another program in every
        // working folder, this one included.
        const QString path = QStringLiteral("b:") + fx.rootPath(QStringLiteral("a")) + QLatin1Char(':')
                             + fx.rootPath(QStringLiteral("c"));
        const QString workingFolder = QDir::currentPath();
        // With the fixture root as the working folder, "b" names the real b/xdg-open. Only
        // skipping relative folders keeps find from choosing it.
        QVERIFY(QDir::setCurrent(fx.root()));
        const DesktopOpener opener = DesktopOpener::find(path);
        // Restores the working folder so later tests are not affected.
        QDir::setCurrent(workingFolder);
        QCOMPARE(opener.program, found.isEmpty() ? QString() : fx.rootPath(found));
        QCOMPARE(opener.arguments, arguments);
        // Every fake exits 0, so opening succeeds exactly when an opener was found.
        QCOMPARE(openWithDesktop(opener, QUrl(QStringLiteral("trash:///")), 60), !found.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDesktopOpener)
#include "tst_desktopopener.moc"
