/*
 * Tests the application-discovery layer against a throwaway fixture tree. It covers which bundle
 * folders a scan lists, how an Info.plist yields a bundle identifier, how a path maps to the .app
 * that holds it, and how the locator resolves identifiers. It also covers how processes in a
 * /proc-like tree are matched to bundles and which file dates the metadata service reports. Most
 * tests build a fresh FixtureHome, lay out bundles with layOutApps, then query through the
 * fixture's Environment, so each test sees only its own roots.
 */
#include "platform/AppBundles.h"
#include "platform/ApplicationLocator.h"
#include "platform/FileMetadata.h"
#include "platform/PropertyList.h"
#include "platform/RunningApplications.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>

using namespace tidwick;
using tidwick::testing::FixtureHome;

namespace {

// Takes the list by value and returns a sorted copy, so comparisons ignore scan order and the
// caller's list stays as it was.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Applications placed the ways a user's folders hold them.
struct AppFolders {
    // Each field holds the path that makeApp or makeSymlink returned for one placement. Only
    // direct, inHome and inFolder should be found; the others test what scanning and lookup must
    // pass over.
    QString direct, inHome, inFolder, inPackage, twoDown, linked, hidden, nested;
};

// Builds the same eight placements for every test that calls it: at the top of the root
// Applications folder, in the home one, one folder down, inside a .bundle package, two folders
// down, inside another app's Contents, in a dot folder, and as a link to a bundle elsewhere.
AppFolders layOutApps(FixtureHome &fx)
{
    const QString apps = fx.rootPath(QStringLiteral("Applications"));
    AppFolders a;
    a.direct = fx.makeApp(apps, QStringLiteral("Editor"), QStringLiteral("com.example.Editor"));
    a.inHome = fx.makeApp(fx.homePath(QStringLiteral("Applications")), QStringLiteral("Notes"),
                          QStringLiteral("com.example.Notes"));
    a.inFolder = fx.makeApp(apps + QStringLiteral("/Utilities"), QStringLiteral("Monitor"),
                            QStringLiteral("com.example.Monitor"));
    a.inPackage = fx.makeApp(apps + QStringLiteral("/Suite.bundle"), QStringLiteral("Inner"),
                             QStringLiteral("com.example.Inner"));
    a.twoDown = fx.makeApp(apps + QStringLiteral("/Games/Arcade"), QStringLiteral("Pong"),
                           QStringLiteral("com.example.Pong"));
    // The helper lives inside the Editor bundle, so a.direct must already exist when this runs.
    a.nested = fx.makeApp(a.direct + QStringLiteral("/Contents/Helpers"), QStringLiteral("Helper"),
                          QStringLiteral("com.example.Editor.Helper"));
    a.hidden = fx.makeApp(apps + QStringLiteral("/.Hidden"), QStringLiteral("Secret"),
                          QStringLiteral("com.example.Secret"));
    const QString elsewhere = fx.makeApp(fx.root() + QStringLiteral("/opt"), QStringLiteral("Linked"),
                                         QStringLiteral("com.example.Linked"));
    a.linked = fx.makeSymlink(apps + QStringLiteral("/Linked.app"), elsewhere);
    // A link to the folder that holds Linked.app; a scan that followed folder links would reach
    // that bundle a second way.
    fx.makeSymlink(apps + QStringLiteral("/LinkedFolder"), fx.root() + QStringLiteral("/opt"));
    return a;
}

} // namespace

class TestAppPlatform : public QObject
{
    Q_OBJECT
private slots:
    // Expects exactly the bundles at the top of a folder or one plain folder down. Packages, dot
    // folders, deeper levels, nested apps and linked bundles are left out.
    void bundlesDirectlyAndOneFolderDown()
    {
        FixtureHome fx;
        const AppFolders a = layOutApps(fx);
        // applicationFolders() comes from the fixture environment, so the scan sees only fixture
        // roots.
        const QStringList found = applicationBundlePaths(fx.environment().applicationFolders());
        QCOMPARE(sorted(found), sorted({a.direct, a.inHome, a.inFolder}));
        // /Applications comes before ~/Applications.
        QCOMPARE(found.last(), a.inHome);
    }

    // A folder that does not exist and an empty path both give an empty list rather than an error.
    void unreadableRootsGiveNothing()
    {
        FixtureHome fx;
        QVERIFY(applicationBundlePaths({fx.rootPath(QStringLiteral("nowhere")), QString()}).isEmpty());
    }

    // Each row pairs file content with the expected identifier, or an empty string when none
    // should come back. XML and binary forms both parse. Truncated data, non-plist bytes, an array
    // root and a non-string identifier must all give none.
    void infoPlistForms_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("identifier");
        const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.Tool")}};
        QTest::newRow("xml") << toXmlPropertyList(info) << "com.example.Tool";
        QTest::newRow("binary") << toBinaryPropertyList(info) << "com.example.Tool";
        // left() cuts the serialised form, so the parser sees an incomplete document.
        QTest::newRow("truncated xml") << toXmlPropertyList(info).left(60) << QString();
        QTest::newRow("truncated binary") << toBinaryPropertyList(info).left(20) << QString();
        QTest::newRow("garbage") << QByteArray("\xff\xfe not a plist") << QString();
        QTest::newRow("array root") << toXmlPropertyList(QVariantList{1, 2}) << QString();
        QTest::newRow("identifier not a string")
            << toXmlPropertyList(QVariantMap{{QStringLiteral("CFBundleIdentifier"), 7}}) << QString();
    }
    void infoPlistForms()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, identifier);
        FixtureHome fx;
        const QString bundle = fx.rootPath(QStringLiteral("Applications/Tool.app"));
        fx.writeText(bundle + QStringLiteral("/Contents/Info.plist"), content);
        const auto id = bundleIdentifier(readBundleInfo(bundle));
        // value_or maps "no identifier" to empty, and the has_value check keeps that apart from an
        // empty string read from the file.
        QCOMPARE(id.value_or(QString()), identifier);
        QCOMPARE(id.has_value(), !identifier.isEmpty());
    }

    // The rows expect the innermost component ending exactly in ".app" that has more path below
    // it. A helper gives its own bundle, not the outer one. A last component named .app gives
    // none, and ".APP" shows the match is case-sensitive.
    void enclosingBundle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("bundle");
        QTest::newRow("executable") << "/Applications/Editor.app/Contents/MacOS/Editor"
                                    << "/Applications/Editor.app";
        QTest::newRow("helper inside") << "/A/Editor.app/Contents/Helpers/Helper.app/Contents/MacOS/h"
                                       << "/A/Editor.app/Contents/Helpers/Helper.app";
        QTest::newRow("no bundle") << "/usr/bin/sleep" << QString();
        QTest::newRow("file named .app") << "/usr/bin/run.app" << QString();
        QTest::newRow("case differs") << "/A/Editor.APP/Contents/MacOS/e" << QString();
    }
    void enclosingBundle()
    {
        QFETCH(QString, path);
        QFETCH(QString, bundle);
        QCOMPARE(enclosingApplicationBundle(path).value_or(QString()), bundle);
    }

    // Lookup ignores case ("COM.EXAMPLE.editor" finds Editor) and only finds bundles that the
    // folder scan lists. Packaged, deep, linked, hidden and nested bundles give nothing, as does
    // the empty identifier.
    void locatorLooksWhereApplicationsAreListed()
    {
        FixtureHome fx;
        const AppFolders a = layOutApps(fx);
        const Environment env = fx.environment();
        QVERIFY(env.applicationLocator);
        const ApplicationLocator &locator = *env.applicationLocator;
        QCOMPARE(locator.applicationPath(QStringLiteral("com.example.Editor")), a.direct);
        QCOMPARE(locator.applicationPath(QStringLiteral("COM.EXAMPLE.editor")), a.direct);
        QCOMPARE(locator.applicationPath(QStringLiteral("com.example.Notes")), a.inHome);
        QCOMPARE(locator.applicationPath(QStringLiteral("com.example.Monitor")), a.inFolder);
        for (const char *hidden : {"com.example.Inner", "com.example.Pong", "com.example.Linked",
                                   "com.example.Secret", "com.example.Editor.Helper", ""})
            QVERIFY2(!locator.applicationPath(QLatin1String(hidden)), hidden);

        // Many at once, as the leftovers scan asks.
        const QHash<QString, QString> expected{{QStringLiteral("com.example.Notes"), a.inHome},
                                               {QStringLiteral("com.example.monitor"), a.inFolder}};
        // The batch form returns only hits, keyed by the identifier as asked (the lowercase
        // "monitor" key stays lowercase). Misses and the empty string are dropped.
        QCOMPARE(locator.applicationPaths({QStringLiteral("com.example.Notes"), QStringLiteral("com.example.monitor"),
                                           QStringLiteral("com.example.Pong"), QString()}),
                 expected);
    }

    // Each numbered folder stands for a process id. An exe link into a bundle makes that process
    // an application.
    void processesInsideBundlesAreApplications()
    {
        // A fake /proc: one entry per process with its "exe" link.
        FixtureHome fx;
        const QString app = fx.makeApp(fx.rootPath(QStringLiteral("Applications")), QStringLiteral("Editor"),
                                       QStringLiteral("com.example.Editor"));
        const QString noId = fx.makeApp(fx.rootPath(QStringLiteral("Applications")), QStringLiteral("Bare"),
                                        QString());
        const QString proc = fx.makeFolder(fx.rootPath(QStringLiteral("proc")));
        fx.makeSymlink(proc + QStringLiteral("/101/exe"), app + QStringLiteral("/Contents/MacOS/Editor"));
        // The kernel appends " (deleted)" to the link when the executable was replaced or removed;
        // such a process must still map to its bundle.
        fx.makeSymlink(proc + QStringLiteral("/102/exe"),
                       app + QStringLiteral("/Contents/MacOS/Editor (deleted)"));
        fx.makeSymlink(proc + QStringLiteral("/103/exe"), noId + QStringLiteral("/Contents/MacOS/Bare"));
        // An executable outside any bundle gives no entry.
        fx.makeSymlink(proc + QStringLiteral("/104/exe"), QStringLiteral("/usr/bin/sleep"));
        // "self" is not a number, so this entry must be skipped even though it points into a
        // bundle.
        fx.makeSymlink(proc + QStringLiteral("/self/exe"), app + QStringLiteral("/Contents/MacOS/Editor"));
        fx.makeFolder(proc + QStringLiteral("/105"));  // no exe: a kernel thread or not ours

        QList<RunningApplication> apps = ProcessRunningApplications(proc).applications();
        // Sorted by pid, so the test does not rely on the listing's order.
        std::sort(apps.begin(), apps.end(), [](const auto &a, const auto &b) { return a.pid < b.pid; });
        // Bare has no identifier but is still listed. bundleIdentifiers drops it and merges the
        // two Editor processes into one entry.
        const QList<RunningApplication> expected{{101, app, QStringLiteral("com.example.Editor")},
                                                 {102, app, QStringLiteral("com.example.Editor")},
                                                 {103, noId, std::nullopt}};
        QCOMPARE(apps, expected);
        QCOMPARE(ProcessRunningApplications(proc).bundleIdentifiers(),
                 QSet<QString>{QStringLiteral("com.example.Editor")});
    }

    // The default constructor reads the system's real process table. A copy of sleep started from
    // inside a bundle must show up there with that bundle and identifier.
    void aRealProcessIsSeen()
    {
        FixtureHome fx;
        const QString app = fx.makeApp(fx.rootPath(QStringLiteral("Applications")), QStringLiteral("Sleeper"),
                                       QStringLiteral("com.example.Sleeper"));
        const QString exe = app + QStringLiteral("/Contents/MacOS/Sleeper");
        // QFile::copy will not overwrite, so any file already at the executable path is removed
        // first.
        QFile::remove(exe);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), exe));
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);

        QProcess sleeper;
        sleeper.start(exe, {QStringLiteral("30")});
        QVERIFY(sleeper.waitForStarted());
        const qint64 pid = sleeper.processId();
        // Taken while the sleeper runs; it is killed only afterwards, so the process is surely
        // present in the snapshot.
        const QList<RunningApplication> apps = ProcessRunningApplications().applications();
        sleeper.kill();
        sleeper.waitForFinished();
        const auto it = std::find_if(apps.begin(), apps.end(),
                                     [&](const RunningApplication &a) { return a.pid == pid; });
        QVERIFY(it != apps.end());
        QCOMPARE(it->bundlePath, app);
        QCOMPARE(it->bundleID, QStringLiteral("com.example.Sleeper"));
    }

    // Expects no last-used date. For both the file and a link to it, dateAdded must fall inside
    // the window around creation. A missing path gives none.
    void metadataOnLinux()
    {
        FixtureHome fx;
        // The two-second margins on each side allow for timestamp granularity between the clock
        // and the file system.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
        const QString file = fx.writeFile(fx.homePath(QStringLiteral("Downloads/new.bin")), 10);
        const QString link = fx.makeSymlink(fx.homePath(QStringLiteral("Downloads/link")), file);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(2);
        // Moving the modification date far into the past means a dateAdded that fell back to it
        // would land outside the window.
        fx.setModified(file, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));

        const Environment env = fx.environment();
        QVERIFY(env.fileMetadata);
        QVERIFY(!env.fileMetadata->lastUsedDate(file));
        // The birth time, not the modification date, when the file system keeps one.
        for (const QString &path : {file, link}) {
            const auto added = env.fileMetadata->dateAdded(path);
            // QSKIP ends the test here, since nothing can be checked without a birth time.
            if (!added)
                QSKIP("this file system records no birth time");
            QVERIFY(*added >= before && *added <= after);
        }
        QVERIFY(!env.fileMetadata->dateAdded(fx.homePath(QStringLiteral("missing"))));
    }
};

QTEST_GUILESS_MAIN(TestAppPlatform)
#include "tst_appplatform.moc"
