/*
 * Tests how the application state keeps its list of ignored folders and applies it to everything
 * already on screen. Adding folders prunes every finding list and selection in one change, a
 * parent entry replaces its children, and removing an entry clears scan timestamps. A sweep must
 * also refuse parts that really lie in an ignored folder or contain one. The anonymous-namespace
 * helpers build findings, apps and large files under a fake home /h, and fillResults loads one
 * fixed set so each test can check what survives. Every test builds its own StateFixture, so state
 * and saved settings start empty each time.
 */
#include "platform/FileInfo.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

const QString home = QStringLiteral("/h");

// Builds a trash finding with one 1,000-byte part per path, so its byte total comes from the parts
// and drops by 1,000 each time filtering takes a part away; the first path is the reveal target.
CleanupItem item(const QString &id, const QStringList &paths)
{
    QList<CleanupPart> parts;
    for (const QString &path : paths)
        parts.append({path, 1'000});
    CleanupItem i;
    i.id = id;
    i.name = id;
    i.revealURL = paths.value(0);
    i.action = CleanupAction::trash(parts);
    i.bytes = i.action.partsBytes();
    return i;
}

// Names the app after the last path segment of its URL, e.g. Tool.app from /Applications/Tool.app,
// and gives it one 500-byte Caches part per given path.
InstalledApp app(const QString &url, const QStringList &partPaths)
{
    InstalledApp a;
    a.url = url;
    a.name = url.section(QLatin1Char('/'), -1);
    for (const QString &path : partPaths)
        a.parts.append(AppPart{QStringLiteral("Caches"), path, 500, false});
    return a;
}

// Every large file here weighs 200,000,000 bytes; only the URL matters to the filtering checks.
LargeFile largeFile(const QString &url)
{
    LargeFile f;
    f.url = url;
    f.bytes = 200'000'000;
    return f;
}

// Findings inside /h/Work and elsewhere, all on screen and selected.
void fillResults(AppState &state)
{
    state.setCrumbItems({item("work-cache", {"/h/Work/.cache"}), item("cache", {"/h/Library/Caches/x"})});
    state.setDownloadItems({item("mixed", {"/h/Work/a.zip", "/h/Downloads/b.zip"})});
    state.setLeftoverItems({item("left", {"/h/Work/Leftover"})});
    state.setBackupItems({item("backup", {"/h/Backups/1"})});
    // The node section's only finding lies under /h/Work, so ignoring that folder must drop the
    // whole section, while xcode's finding survives.
    state.setDevSections(QList<DevSection>{{"node", "Node", "shippingbox", "", {item("nm", {"/h/Work/app/node_modules"})}},
                                           {"xcode", "Xcode", "hammer", "", {item("dd", {"/h/Library/DerivedData"})}}});
    // Tool.app sits outside /h/Work with one part inside it, and Own.app sits inside it with no
    // parts; after filtering only Tool.app should remain, holding a single part.
    state.setApps({app("/Applications/Tool.app", {"/h/Work/Tool", "/h/Library/Tool"}), app("/h/Work/Own.app", {})});
    state.setFiles({largeFile("/h/Work/video.mov"), largeFile("/h/Movies/film.mkv")});
    // The backup finding is left out of the sweep selection, and dd is selected only through the
    // dev selection.
    state.setSweepSelection({"work-cache", "cache", "mixed", "left", "nm"});
    state.setDevSelection({"nm", "dd"});
    state.setFileSelection({"/h/Work/video.mov", "/h/Movies/film.mkv"});
}

// Keeps the list order, so comparisons check order as well as membership.
QStringList ids(const QList<CleanupItem> &items)
{
    QStringList list;
    for (const CleanupItem &i : items)
        list.append(i.id);
    return list;
}

} // namespace

// Each private slot is a Qt Test case; a slot ending in _data feeds rows to the slot of the same
// name.
class TestIgnoreState : public QObject
{
    Q_OBJECT
private slots:
    // Adding the folder that holds findings takes them off every list and
    // every selection in one change.
    void addingAFolderFiltersEverythingAtOnce()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        fillResults(state);
        state.setAppsScannedAt(fixture.home.now());
        // Counting sweepSelectionChanged proves that all the selection pruning arrives as one
        // emission rather than one per list.
        QSignalSpy selection(&state, &AppState::sweepSelectionChanged);

        // Given as a file URL; the stored entry is the plain path, as the next check shows.
        state.addIgnoredFolders({QStringLiteral("file:///h/Work")});
        QCOMPARE(state.ignoredFolders(), QStringList{"/h/Work"});
        QCOMPARE(ids(state.crumbItems()), QStringList{"cache"});
        // The mixed download keeps only its /h/Downloads part, and its bytes are recomputed from
        // that remaining part.
        QCOMPARE(state.downloadItems().first().action.parts.size(), 1);
        QCOMPARE(state.downloadItems().first().bytes, 1'000);
        QVERIFY(state.leftoverItems().isEmpty());
        QCOMPARE(state.backupItems().size(), 1);
        QCOMPARE(state.devSections()->size(), 1);
        QCOMPARE(state.devSections()->first().id, QStringLiteral("xcode"));
        QCOMPARE(state.apps().size(), 1);
        QCOMPARE(state.apps().first().parts.size(), 1);
        QCOMPARE(state.files(), QList<LargeFile>{largeFile("/h/Movies/film.mkv")});
        // Only selected ids whose findings survive stay: work-cache, left and nm are dropped,
        // while cache and mixed remain.
        QCOMPARE(state.sweepSelection(), (QSet<QString>{"cache", "mixed"}));
        QCOMPARE(state.devSelection(), QSet<QString>{"dd"});
        QCOMPARE(state.fileSelection(), QSet<QString>{"/h/Movies/film.mkv"});
        QCOMPARE(selection.size(), 1);
        QVERIFY(state.appsScannedAt());  // only grown: nothing to measure again
        // The new list is written to the saved settings under ignoredFolders straight away.
        QCOMPARE(fixture.savedSettings().value("ignoredFolders").toStringList(), QStringList{"/h/Work"});
    }

    // A parent replaces its child's entry; what is on screen is filtered all
    // the same, and the screens whose lists could grow back measure afresh.
    void aParentReplacesItsChild()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        // The child is ignored before any findings exist, so the later /h/Work entry has to
        // replace it rather than sit beside it.
        state.addIgnoredFolders({QStringLiteral("/h/Work/app")});
        fillResults(state);
        state.setAppsScannedAt(fixture.home.now());
        state.setFilesScannedAt(fixture.home.now());
        state.addIgnoredFolders({QStringLiteral("/h/Work")});
        QCOMPARE(state.ignoredFolders(), QStringList{"/h/Work"});
        QCOMPARE(ids(state.crumbItems()), QStringList{"cache"});
        QCOMPARE(state.fileSelection(), QSet<QString>{"/h/Movies/film.mkv"});
        QCOMPARE(state.appsScannedAt(), std::nullopt);
        QCOMPARE(state.filesScannedAt(), std::nullopt);
    }

    // Neither a folder under an ignored one, nor the same folder with a trailing slash, nor an
    // empty list changes the state: the folder list and the finding lists both stay silent.
    void coveredFoldersChangeNothing()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        state.addIgnoredFolders({QStringLiteral("/h/Work")});
        fillResults(state);
        QSignalSpy folders(&state, &AppState::ignoredFoldersChanged);
        QSignalSpy lists(&state, &AppState::crumbItemsChanged);
        state.addIgnoredFolders({QStringLiteral("/h/Work/app"), QStringLiteral("/h/Work/")});
        state.addIgnoredFolders({});
        QCOMPARE(folders.size(), 0);
        QCOMPARE(lists.size(), 0);
    }

    // Removing a folder keeps the findings on screen; the application and
    // large-file lists are measured again on their next visit.
    void removingAFolder()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        state.addIgnoredFolders({QStringLiteral("/h/Work"), QStringLiteral("/h/Old")});
        state.setCrumbItems({item("cache", {"/h/Library/Caches/x"})});
        state.setAppsScannedAt(fixture.home.now());
        state.setFilesScannedAt(fixture.home.now());
        // Of the two entries only /h/Work goes; the crumb list keeps its one finding, and the
        // saved settings follow the shorter list.
        state.removeIgnoredFolder(QStringLiteral("/h/Work"));
        QCOMPARE(state.ignoredFolders(), QStringList{"/h/Old"});
        QCOMPARE(state.crumbItems().size(), 1);
        QCOMPARE(state.appsScannedAt(), std::nullopt);
        QCOMPARE(state.filesScannedAt(), std::nullopt);
        QCOMPARE(fixture.savedSettings().value("ignoredFolders").toStringList(), QStringList{"/h/Old"});
    }

    // Assigned from the settings form: standardized, and applied at once.
    void assigningTheListStandardizesAndFilters()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        fillResults(state);
        // Writing through setProperty uses the Qt property's write path: the trailing slash is
        // stripped, the empty entry dropped and /h/./Movies cleaned to /h/Movies.
        state.setProperty("ignoredFolders", QStringList{"/h/Work/", "", "/h/./Movies"});
        QCOMPARE(state.ignoredFolders(), (QStringList{"/h/Work", "/h/Movies"}));
        // Both sample large files lie under the two folders now ignored, so the list and its
        // selection both empty.
        QVERIFY(state.files().isEmpty());
        QVERIFY(state.fileSelection().isEmpty());
    }

    // Ignoring / covers every path, so it replaces /h/Work and empties every sweep list and
    // selection; dev sections become an empty list, not nullopt.
    void theRootCoversEverything()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        state.addIgnoredFolders({QStringLiteral("/h/Work")});
        fillResults(state);
        state.addIgnoredFolders({QStringLiteral("/")});
        QCOMPARE(state.ignoredFolders(), QStringList{"/"});
        QVERIFY(state.allSweepItems().isEmpty());
        QVERIFY(state.sweepSelection().isEmpty());
        QCOMPARE(state.devSections(), std::optional(QList<DevSection>()));
    }

    // On each road that sweeps, the removal holds the list by where a part
    // really is: one reached through a link into an ignored folder stays,
    // and so does a folder with an ignored folder inside it (taking it
    // would take that folder), told in the sentence, while the rest goes.
    void aSweepHoldsTheListByWhereThingsAre_data() { addRoadRows(); }
    void aSweepHoldsTheListByWhereThingsAre()
    {
        QFETCH(QString, road);
        QFETCH(bool, toTrash);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        // Projects is removed first so that it is created fresh before the link and the files are
        // placed.
        QDir(home.homePath("Projects")).removeRecursively();
        const QString projects = home.makeFolder(home.homePath("Projects"));
        const QString work = home.writeText(projects + "/web/index.html", "mine");
        // The cache path becomes a link into Projects/web, so the blob written through it really
        // lands inside the ignored Projects folder.
        home.makeSymlink(home.homePath("Library/Caches/Google"), projects + "/web");
        const QString linked = home.writeText(home.homePath("Library/Caches/Google/Chrome/blob"), "cache");
        // com.f is not ignored itself, but its keep subfolder is, so removing com.f would take an
        // ignored folder with it.
        const QString holding = home.makeFolder(home.homePath("Library/Caches/com.f"));
        const QString kept = home.writeText(holding + "/keep/notes", "mine too");
        // plain has no tie to an ignored folder and is the only part expected to go.
        const QString plain = home.writeFile(home.homePath("Library/Caches/com.plain"), 8'000);
        const QList<CleanupItem> swept{trashItem("holding", {holding}),
                                       trashItem("linked", {home.homePath("Library/Caches/Google/Chrome")}),
                                       trashItem("plain", {plain})};
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);
        // Ignored folders are set after the items are built, so the check happens at sweep time,
        // not when the list is made.
        state.setIgnoredFolders({projects, holding + "/keep"});

        sweepOnRoad(state, road, swept);
        QCOMPARE(fileText(work), QByteArray("mine"));
        QCOMPARE(fileText(linked), QByteArray("cache"));
        QCOMPARE(fileText(kept), QByteArray("mine too"));
        QVERIFY(!exists(plain));
        // Both held-back items stay on the road's list, in their original order; plain leaves it.
        QCOMPARE(ids(itemsOnRoad(state, road)), (QStringList{"holding", "linked"}));
        // Every road except the panel sweep must report the refusal as a sentence that names
        // com.f; the panel sweep's message is not checked.
        if (road != QLatin1String("panel sweep"))
            QCOMPARE(state.sweepProblem(),
                     std::optional<QString>(QStringLiteral("2 items couldn\u2019t be removed. \u201Ccom.f\u201D was "
                                                           "left alone: a folder you asked Tidwick to ignore is "
                                                           "inside it.")));
    }
};

QTEST_GUILESS_MAIN(TestIgnoreState)
#include "tst_ignorestate.moc"
