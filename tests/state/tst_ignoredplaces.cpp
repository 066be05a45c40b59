#include "model/Places.h"
#include "platform/FileInfo.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/DiskFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Homes where a link leads into an ignored folder, one road each.
enum class Layout {
    cachesLinked,       // ~/Library/Caches
    libraryLinked,      // ~/Library
    supportLinked,      // ~/Library/Application Support
    removedAppLinked,   // one removed application's folder in Application Support
    chromeLinked,       // a browser's cache
    derivedDataLinked,  // Xcode's DerivedData
    backupsLinked,      // the device backups' folder
    applicationsLinked, // ~/Applications
    ignoredLink,        // the ignored folder is itself a link, into ~/Movies
};

struct Case {
    QString ignored;      // as the user picked it
    QStringList kept;     // files in the ignored folder, none of which a sweep may take
    QString offered;      // something a road offers all the same
};

// `path` (a folder the fixture made) moved into `folder` and linked back.
void moveAndLink(FixtureHome &home, const QString &path, const QString &folder)
{
    QVERIFY(QDir(path).removeRecursively());
    home.makeFolder(folder);
    home.makeSymlink(path, folder);
}

Case build(FixtureHome &home, Layout layout)
{
    const QString projects = home.homePath("Projects");
    Case c{projects, {}, home.writeFile(home.homePath("Downloads/Tool 2.dmg"), 300'000)};
    home.makeApp(home.rootPath("Applications"), "Tool", "com.acme.Tool");
    const auto keep = [&](const QString &relative, qint64 bytes = 2'000'000) {
        c.kept.append(home.writeFile(projects + '/' + relative, bytes, home.now().addDays(-90)));
    };
    switch (layout) {
    case Layout::cachesLinked:
        moveAndLink(home, home.homePath("Library/Caches"), projects + "/caches");
        keep("caches/com.example.Notes/db");
        keep("caches/com.acme.Tool/cache.db");
        break;
    case Layout::libraryLinked:
        moveAndLink(home, home.homePath("Library"), projects + "/Library");
        keep("Library/Caches/com.example.Notes/db");
        keep("Library/Logs/old.log");
        keep("Library/Application Support/com.gone.App/db");
        break;
    case Layout::supportLinked:
        moveAndLink(home, home.homePath("Library/Application Support"), projects + "/support");
        keep("support/com.gone.App/db");
        home.writeFile(home.homePath("Library/Caches/com.kept.Tool/blob"), 2'000'000);
        c.offered = home.homePath("Library/Caches/com.kept.Tool");
        break;
    case Layout::removedAppLinked:
        keep("gone/db");
        makeBulkySymlink(home.homePath("Library/Application Support/com.gone.App"), projects + "/gone");
        home.writeFile(home.homePath("Library/Caches/com.gone.App/blob"), 2'000'000);
        c.offered = home.homePath("Library/Caches/com.gone.App");
        break;
    case Layout::chromeLinked:
        keep("Default/blob");
        keep("index", 300'000);
        c.offered = makeBulkySymlink(home.homePath("Library/Caches/Google/Chrome"), projects);
        break;
    case Layout::derivedDataLinked:
        keep("dd/App-abcdefghijklmnopqrstuvwxyzab/Build/blob");
        home.makeSymlink(home.homePath("Library/Developer/Xcode/DerivedData"), projects + "/dd");
        home.writeFile(home.homePath(".npm/_cacache/blob"), 300'000);
        c.offered = home.homePath(".npm/_cacache");
        break;
    case Layout::backupsLinked:
        keep("backups/00008030-0001/Manifest.db");
        home.makeSymlink(home.homePath("Library/Application Support/MobileSync/Backup"), projects + "/backups");
        break;
    case Layout::applicationsLinked:
        moveAndLink(home, home.homePath("Applications"), projects + "/apps");
        c.kept.append(home.makeApp(projects + "/apps", "Local", "com.acme.Local", "1.0", 300'000));
        c.offered = home.rootPath("Applications/Tool.app");
        break;
    case Layout::ignoredLink:
        c.ignored = home.homePath("Work");
        c.kept.append(allocateFile(home.homePath("Movies/work/film.mov"), 110'000'000));
        home.makeSymlink(c.ignored, home.homePath("Movies/work"));
        c.offered = allocateFile(home.homePath("Movies/other.mov"), 110'000'000);
        break;
    }
    return c;
}

// Where a path really is, as this test tells it: its folder resolved.
QString realPlaceOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QString folder = QFileInfo(path.left(slash)).canonicalFilePath();
    return folder.isEmpty() ? path : folder + path.mid(slash);
}

QStringList offeredInside(const AppState &state, const QString &ignored)
{
    const QString real = QFileInfo(ignored).canonicalFilePath();
    QStringList inside;
    for (const QString &path : offeredPaths(state))
        if (isAtOrBelow(path, ignored) || isAtOrBelow(realPlaceOf(path), real))
            inside.append(path);
    return inside;
}

bool sweepWith(AppState &state, const std::function<void()> &start)
{
    start();
    return QTest::qWaitFor([&] { return !state.isSweeping(); }, 30'000);
}

} // namespace

class TestIgnoredPlaces : public QObject
{
    Q_OBJECT
private slots:
    // Whatever path leads there, nothing whose real place is in an ignored
    // folder is offered on any road, and no sweep (the panel's, the
    // review's, the developer screen's) takes any of it.
    void nothingInAnIgnoredFolderIsOffered_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("~/Library/Caches a link into it") << int(Layout::cachesLinked);
        QTest::newRow("~/Library a link into it") << int(Layout::libraryLinked);
        QTest::newRow("Application Support a link into it") << int(Layout::supportLinked);
        QTest::newRow("a removed app's folder linked into it") << int(Layout::removedAppLinked);
        QTest::newRow("Chrome's cache a link to it") << int(Layout::chromeLinked);
        QTest::newRow("DerivedData a link into it") << int(Layout::derivedDataLinked);
        QTest::newRow("the backups a link into it") << int(Layout::backupsLinked);
        QTest::newRow("~/Applications a link into it") << int(Layout::applicationsLinked);
        QTest::newRow("the ignored folder itself a link") << int(Layout::ignoredLink);
    }
    void nothingInAnIgnoredFolderIsOffered()
    {
        QFETCH(int, layout);
        StateFixture fixture;
        const Case c = build(fixture.home, Layout(layout));
        fixture.writeSettings({{"ignoredFolders", QStringList{c.ignored}}});
        AppState &state = fixture.state();
        state.startScan(false);
        state.scanApps(true);
        QTRY_VERIFY_WITH_TIMEOUT(state.scanPhase() != ScanPhase::scanning && !state.isScanningApps(), 30'000);

        QTRY_COMPARE(offeredInside(state, c.ignored), QStringList());
        QVERIFY2(offeredPaths(state).contains(c.offered), qPrintable(c.offered));

        QVERIFY(sweepWith(state, [&] { state.menuBarSweep(); }));
        QVERIFY(sweepWith(state, [&] { state.sweepSelected(state.allSweepItems(), std::nullopt); }));
        QVERIFY(sweepWith(state, [&] { state.sweepSelected(state.allDevItems(), QStringLiteral("Developer sweep")); }));
        for (const QString &file : c.kept)
            QVERIFY2(exists(file), qPrintable(file));
    }

    // A list held from before the folder was ignored (the review's, the
    // panel's) is swept by where its parts really are: an ignored link
    // covers the folder it leads to.
    void aHeldListSkipsWhatIsReallyIgnored()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString kept = home.writeFile(home.homePath("Library/Caches/com.example.Kept/db"), 300'000);
        const QString swept = home.writeFile(home.homePath("Library/Caches/com.example.Other/db"), 300'000);
        const QString stash = home.makeSymlink(home.homePath("Stash"), home.homePath("Library/Caches/com.example.Kept"));
        AppState &state = fixture.state();
        state.startScan(false);
        QTRY_VERIFY_WITH_TIMEOUT(state.scanPhase() != ScanPhase::scanning, 30'000);
        const QList<CleanupItem> held = state.allSweepItems();
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.first().action.parts.size(), 2);

        state.addIgnoredFolders({stash});
        QTRY_COMPARE(state.crumbItems().value(0).action.parts.size(), 1);
        QVERIFY(sweepWith(state, [&] { state.sweepSelected(held, std::nullopt); }));
        QVERIFY(exists(kept));
        QVERIFY(!exists(swept));
    }
};

QTEST_GUILESS_MAIN(TestIgnoredPlaces)
#include "tst_ignoredplaces.moc"
