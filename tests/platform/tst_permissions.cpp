/*
 * Tests the full disk access check: the fixed probe paths under a fixture home, how
 * probeFullDiskAccess walks them through an injected opener and turns each errno into a verdict,
 * the same walk on real files, a FIFO, the Linux shortcut in fullDiskAccessStatus, and which URLs
 * openSettingsURL hands to its handler. Each test builds its own FixtureHome, so no state is
 * shared between them.
 */
#include "platform/FullDiskAccess.h"
#include "platform/SettingsURL.h"
#include "support/FixtureHome.h"

#include <QTest>
#include <cerrno>

using namespace tidwick;
using tidwick::testing::FixtureHome;

// Registers PermissionStatus with the meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(tidwick::PermissionStatus)

class TestPermissions : public QObject
{
    Q_OBJECT
private slots:
    void probePaths()
    {
        FixtureHome fx;
        QCOMPARE(fullDiskAccessProbePaths(fx.environment()),
                 (QStringList{fx.home() + QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db"),
                              fx.home() + QStringLiteral("/Library/Safari/Bookmarks.plist"),
                              fx.home() + QStringLiteral("/Library/Mail")}));
    }

    void probeOrder_data()
    {
        QTest::addColumn<QList<int>>("errors");  // what each probe path answers, in order
        QTest::addColumn<PermissionStatus>("expected");
        QTest::addColumn<int>("tried");

        // The rows pin the walk: 0 grants at once, EPERM or EACCES denies at once, and ENOENT or
        // other errors such as ENOTDIR or ELOOP move on to the next path. Running out of paths
        // denies, and tried counts the paths opened, e.g. 2 when the second path refuses.
        QTest::newRow("first opens") << QList<int>{0, EPERM, EPERM} << PermissionStatus::granted << 1;
        QTest::newRow("missing, then refused") << QList<int>{ENOENT, EPERM, 0} << PermissionStatus::denied << 2;
        QTest::newRow("missing, then access error") << QList<int>{ENOENT, EACCES, 0} << PermissionStatus::denied << 2;
        QTest::newRow("all missing") << QList<int>{ENOENT, ENOENT, ENOENT} << PermissionStatus::denied << 3;
        QTest::newRow("other errors, then the last opens")
            << QList<int>{ENOTDIR, ELOOP, 0} << PermissionStatus::granted << 3;
    }

    void probeOrder()
    {
        QFETCH(QList<int>, errors);
        QFETCH(PermissionStatus, expected);
        QFETCH(int, tried);

        FixtureHome fx;
        const QStringList paths = fullDiskAccessProbePaths(fx.environment());
        QStringList opened;
        const auto answer = probeFullDiskAccess(fx.environment(), [&](const QString &path) {
            opened.append(path);
            // Answers by the path's position in the probe list, so the opener needs no paths of
            // its own.
            return errors.at(paths.indexOf(path));
        });
        QCOMPARE(answer, expected);
        // The paths opened must be exactly the first tried probe paths, in order, so the walk
        // neither skips nor revisits one.
        QCOMPARE(opened, paths.first(tried));
    }

    void probeOnDisk()
    {
        FixtureHome fx;
        const Environment env = fx.environment();
        QCOMPARE(probeFullDiskAccess(env), PermissionStatus::denied);

        // Mail data alone is enough when nothing else exists.
        fx.makeFolder(fx.homePath(QStringLiteral("Library/Mail")));
        QCOMPARE(probeFullDiskAccess(env), PermissionStatus::granted);
    }

    void fifoDoesNotHangTheProbe()
    {
        FixtureHome fx;
        fx.makeFifo(fx.homePath(QStringLiteral("Library/Application Support/com.apple.TCC/TCC.db")));
        // openForProbe returns 0 for a FIFO without waiting for a writer, which is why the probe
        // below grants.
        QCOMPARE(openForProbe(fx.homePath(QStringLiteral("Library/Application Support/com.apple.TCC/TCC.db"))), 0);
        QCOMPARE(probeFullDiskAccess(fx.environment()), PermissionStatus::granted);
        QCOMPARE(openForProbe(fx.homePath(QStringLiteral("nothing"))), ENOENT);
    }

    void linuxHasNoAccessGate()
    {
        FixtureHome fx;
#ifdef Q_OS_LINUX
        QCOMPARE(fullDiskAccessStatus(fx.environment()), PermissionStatus::granted);
#else
        QCOMPARE(fullDiskAccessStatus(fx.environment()), probeFullDiskAccess(fx.environment()));
#endif
    }

    void settingsURLs_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");

        QTest::newRow("full disk access pane") << fullDiskAccessSettingsURL << false;
        QTest::newRow("notifications pane") << notificationSettingsURL << false;
        QTest::newRow("web page") << QStringLiteral("https://example.org/help") << true;
        QTest::newRow("not a URL") << QStringLiteral("http://exa mple.org/%zz") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void settingsURLs()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        QList<QUrl> handed;
        const bool opened = openSettingsURL(url, [&](const QUrl &u) {
            handed.append(u);
            return true;
        });
        QCOMPARE(opened, opens);
        // The handler is reached exactly once, with QUrl(url), for a URL that opens, and never
        // otherwise; it always answers true, so opened reflects openSettingsURL's own choice.
        QCOMPARE(handed, opens ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
    }
};

QTEST_GUILESS_MAIN(TestPermissions)
#include "tst_permissions.moc"
