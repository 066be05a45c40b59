#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "scan/CrumbsScanner.h"
#include "scan/LeftoversScanner.h"
#include "state/OverviewTexts.h"
#include "statesupport/StateFixture.h"
#include "support/DiskFixtures.h"
#include "support/SampleHome.h"

#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// A removed application's cache folder: the crumbs find it among the app
// caches, the leftovers as part of the application's own row.
struct RemovedAppCache {
    QString cache;            // Library/Caches/com.example.Gone
    CleanupItem appCaches;    // "App caches"
    CleanupItem leftover;     // "Gone (app was removed)"
    qint64 cacheBytes = 0;    // the cache folder as both measured it
};

std::optional<CleanupItem> itemWithId(const QList<CleanupItem> &items, const QString &id)
{
    for (const CleanupItem &item : items)
        if (item.id == id)
            return item;
    return std::nullopt;
}

qint64 partBytes(const CleanupItem &item, const QString &path)
{
    for (const CleanupPart &part : item.action.parts)
        if (part.url == path)
            return part.bytes;
    return -1;
}

std::optional<RemovedAppCache> findRemovedAppCache(FixtureHome &home)
{
    RemovedAppCache found;
    found.cache = home.homePath("Library/Caches/com.example.Gone");
    home.writeFile(found.cache + "/blob", 3'000'000);
    home.writeFile(home.homePath("Library/Application Support/com.example.Gone/db"), 1'000'000);
    home.writeFile(home.homePath("Library/Caches/org.example.Kept/c"), 500'000);
    const auto caches = itemWithId(scanCrumbs(home.environment(), {}), "caches");
    const auto leftover = itemWithId(scanLeftovers(home.environment(), {}, false), "leftover:com.example.Gone");
    if (!caches || !leftover)
        return std::nullopt;
    found.appCaches = *caches;
    found.leftover = *leftover;
    found.cacheBytes = partBytes(*caches, found.cache);
    if (found.cacheBytes < 3'000'000 || partBytes(*leftover, found.cache) != found.cacheBytes)
        return std::nullopt;
    return found;
}

// Items over parts measured as a scanner measures them.
CleanupItem measuredItem(const QString &id, const QStringList &paths, Safety safety = Safety::safe)
{
    CleanupItem item;
    item.id = id;
    item.name = id;
    item.safety = safety;
    item.action = CleanupAction::trash(measuredParts(paths));
    item.bytes = item.action.partsBytes();
    return item;
}

// The review's sweep and the menu-bar panel's.
void addSweepRoadRows()
{
    QTest::addColumn<bool>("fromPanel");
    QTest::newRow("review") << false;
    QTest::newRow("menu-bar panel") << true;
}

bool scanned(AppState &state)
{
    state.startScan(false);
    return QTest::qWaitFor([&] { return state.scanPhase() != ScanPhase::scanning; }, 30'000);
}

QList<CleanupItem> allItems(const AppState &state)
{
    return state.allSweepItems() + state.allDevItems();
}

QStringList partPaths(const CleanupItem &item)
{
    QStringList paths;
    for (const CleanupPart &part : item.action.parts)
        paths.append(part.url);
    return paths;
}

bool sweep(AppState &state, const std::function<void()> &start)
{
    start();
    return QTest::qWaitFor([&] { return !state.isSweeping(); }, 30'000);
}

bool sweep(AppState &state, const QList<CleanupItem> &items)
{
    return sweep(state, [&] { state.sweepSelected(items, std::nullopt); });
}

QStringList movedPaths(const RecordingFileRemoval &removal, bool toTrash)
{
    QStringList paths;
    for (const QStringList &call : toTrash ? removal.trashCalls() : removal.deleteCalls())
        paths += call;
    return paths;
}

} // namespace

class TestSharedFolders : public QObject
{
    Q_OBJECT
private slots:
    // The overview's totals and the review's sums hold the cache once; each
    // card still says what its own findings take.
    void totalsCountTheFolderOnce()
    {
        StateFixture fixture;
        const auto found = findRemovedAppCache(fixture.home);
        QVERIFY(found);
        const qint64 once = found->appCaches.bytes + found->leftover.bytes - found->cacheBytes;
        AppState &state = fixture.state();
        state.setCrumbItems({found->appCaches});
        state.setLeftoverItems({found->leftover});
        state.markCategoryFinished(ScanCategory::crumbs);
        state.markCategoryFinished(ScanCategory::leftovers);

        QCOMPARE(state.foundMB(ScanCategory::crumbs), megabytes(found->appCaches.bytes));
        QCOMPARE(state.foundMB(ScanCategory::leftovers), megabytes(found->leftover.bytes));
        QCOMPARE(state.totalFoundMB(), megabytes(once));
        QCOMPARE(state.readyMB(), megabytes(found->appCaches.bytes));
        QCOMPARE(state.resultsSubtitle(), resultsSubtitle(megabytes(found->appCaches.bytes), megabytes(once)));

        SweepReviewModel &review = *state.sweepRows();
        QCOMPARE(review.foundText(), megabytesText(megabytes(once)) + " found");
        state.setSweepSelection({found->appCaches.id, found->leftover.id});
        QCOMPARE(review.selectedSizeText(), megabytesText(megabytes(once)));
        state.setSweepSelection({found->leftover.id});
        QCOMPARE(review.selectedSizeText(), megabytesText(megabytes(found->leftover.bytes)));
    }

    // Ticking both rows moves the folder once, counts it once, and the
    // second row, finding it gone, is no problem.
    void sweepingBothRowsTakesTheFolderOnce_data()
    {
        QTest::addColumn<bool>("toTrash");
        QTest::newRow("to the Trash") << true;
        QTest::newRow("deleted") << false;
    }
    void sweepingBothRowsTakesTheFolderOnce()
    {
        QFETCH(bool, toTrash);
        StateFixture fixture;
        const auto found = findRemovedAppCache(fixture.home);
        QVERIFY(found);
        const qint64 once = found->appCaches.bytes + found->leftover.bytes - found->cacheBytes;
        AppState &state = fixture.state();
        state.setAlwaysUseTrash(toTrash);
        state.setCrumbItems({found->appCaches});
        state.setLeftoverItems({found->leftover});
        state.setSweepSelection({found->appCaches.id, found->leftover.id});

        state.sweepSelected(state.selectedSweepItems(), std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        QCOMPARE(movedPaths(*fixture.removal, toTrash).count(found->cache), 1);
        QVERIFY(!exists(found->cache));
        QCOMPARE(state.sweepProblem(), std::nullopt);
        QCOMPARE(state.freedMB(), megabytes(once));
        QVERIFY(state.crumbItems().isEmpty());
        QVERIFY(state.leftoverItems().isEmpty());
        QCOMPARE(state.history().size(), 1);
        QCOMPARE(state.history().first().summary, "2 items \u00B7 " + megabytesText(megabytes(once)));
        if (toTrash)
            QCOMPARE(state.history().first().trashed.keys().count(found->cache), 1);
    }

    // A part inside another selected part goes with it: the sums and the
    // sweep count it within the folder that holds it, and it is in the
    // Trash with that folder.
    void aPartInsideAnotherGoesWithIt_data()
    {
        addSweepRoadRows();
    }
    void aPartInsideAnotherGoesWithIt()
    {
        QFETCH(bool, fromPanel);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString folder = home.homePath("Library/Caches/com.example.App");
        const QString inner = home.writeFile(folder + "/big.bin", 2'000'000);
        home.writeFile(folder + "/small", 300'000);
        const CleanupItem whole = measuredItem("whole", {folder});
        const CleanupItem part = measuredItem("inner", {inner});
        QVERIFY(whole.bytes > part.bytes && part.bytes >= 2'000'000);
        AppState &state = fixture.state();
        state.setCrumbItems({whole});
        state.setDownloadItems({part});
        state.setSweepSelection({"whole", "inner"});
        QCOMPARE(state.readyMB(), megabytes(whole.bytes));
        QCOMPARE(state.sweepRows()->selectedSizeText(), megabytesText(megabytes(whole.bytes)));

        if (fromPanel)
            state.menuBarSweep();
        else
            state.sweepSelected(state.selectedSweepItems(), std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        QCOMPARE(fixture.removal->trashCalls(), QList<QStringList>{{folder}});
        QCOMPARE(fromPanel ? state.menuBarSweptMB() : state.freedMB(), megabytes(whole.bytes));
        if (!fromPanel)
            QVERIFY(state.sweptToTrash());
        QVERIFY(state.crumbItems().isEmpty());
        QVERIFY(state.downloadItems().isEmpty());
        QCOMPARE(state.history().first().summary, "2 items \u00B7 " + megabytesText(megabytes(whole.bytes)));
        QCOMPARE(state.history().first().trashed.keys(), QStringList{folder});
    }

    // A link into a folder another group lists (a package cache linked to a
    // removed application's cache) is the link alone: the folder counts
    // where it really is, once, and a sweep of both takes it once and the
    // link as a link.
    void aLinkIntoAnotherGroupsFolder()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString cache = home.homePath("Library/Caches/com.example.Gone");
        home.writeFile(cache + "/blob", 3'000'000);
        const QString link = makeBulkySymlink(home.homePath("Library/Caches/Homebrew"), cache);
        AppState &state = fixture.state();
        QVERIFY(scanned(state));
        const auto caches = itemWithId(state.crumbItems(), "caches");
        const auto brew = itemWithId(allItems(state), "pkg:Library/Caches/Homebrew");
        QVERIFY(caches && brew);
        QCOMPARE(partPaths(*brew), QStringList{link});
        QCOMPARE(brew->bytes, FixtureHome::allocated(link));
        QCOMPARE(state.allFoundMB(), megabytes(caches->bytes + brew->bytes));

        QVERIFY(sweep(state, {*caches, *brew}));
        QCOMPARE(movedPaths(*fixture.removal, true), (QStringList{cache, link}));
        QCOMPARE(state.freedMB(), megabytes(caches->bytes + brew->bytes));
        QCOMPARE(state.allFoundMB(), 0.0);
    }

    // One folder by two paths (a listed place that is a link, here
    // DerivedData, leading to a removed application's folder): counted once
    // in every total, and a sweep of both rows moves it once.
    void oneFolderByTwoPaths()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        const QString support = home.homePath("Library/Application Support");
        const QString folder = support + "/com.example.Gone";
        home.writeFile(folder + "/db", 2'000'000);
        home.makeSymlink(home.homePath("Library/Developer/Xcode/DerivedData"), support);
        AppState &state = fixture.state();
        QVERIFY(scanned(state));
        const auto leftover = itemWithId(state.leftoverItems(), "leftover:com.example.Gone");
        const auto derived = itemWithId(state.allDevItems(), "dd:" + home.homePath("Library/Developer/Xcode/DerivedData/com.example.Gone"));
        QVERIFY(leftover && derived);
        QCOMPARE(leftover->bytes, derived->bytes);
        QCOMPARE(state.allFoundMB(), megabytes(leftover->bytes));

        QVERIFY(sweep(state, {*leftover, *derived}));
        QCOMPARE(movedPaths(*fixture.removal, true), QStringList{folder});
        QCOMPARE(state.sweepProblem(), std::nullopt);
        QCOMPARE(state.freedMB(), megabytes(leftover->bytes));
        QVERIFY(state.leftoverItems().isEmpty());
        QVERIFY(state.allDevItems().isEmpty());
    }

    // A folder swept through one row leaves every other row that listed it:
    // the removed application's row keeps what is left, at its size; a row
    // with nothing left goes, from the lists and the selection; the totals
    // follow. From the review and from the panel alike.
    void whatASweepTookLeavesTheOtherRows_data()
    {
        addSweepRoadRows();
    }
    void whatASweepTookLeavesTheOtherRows()
    {
        QFETCH(bool, fromPanel);
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        home.writeFile(home.homePath("Library/Caches/com.example.Gone/blob"), 3'000'000);
        const QString db = home.writeFile(home.homePath("Library/Application Support/com.example.Gone/db"), 1'000'000);
        home.writeFile(home.homePath("Library/Caches/com.example.Only/blob"), 2'000'000);
        AppState &state = fixture.state();
        QVERIFY(scanned(state));
        QCOMPARE(state.leftoverItems().size(), 2);
        const auto caches = itemWithId(state.crumbItems(), "caches");
        QVERIFY(caches);
        state.setSweepSelection({"caches", "leftover:com.example.Gone", "leftover:com.example.Only"});

        QVERIFY(fromPanel ? sweep(state, [&] { state.menuBarSweep(); }) : sweep(state, {*caches}));
        QCOMPARE(state.leftoverItems().size(), 1);
        const CleanupItem left = state.leftoverItems().first();
        QCOMPARE(left.id, "leftover:com.example.Gone");
        QCOMPARE(partPaths(left), QStringList{home.homePath("Library/Application Support/com.example.Gone")});
        QCOMPARE(left.bytes, FixtureHome::allocated(db));
        QCOMPARE(state.sweepSelection(), QSet<QString>{left.id});
        QCOMPARE(state.allFoundMB(), megabytes(left.bytes));
        QCOMPARE(state.foundMB(ScanCategory::leftovers), megabytes(left.bytes));
        QCOMPARE(state.resultsSubtitle(), resultsSubtitle(0, megabytes(left.bytes)));
    }

    // The sample home's case: the panel's sweep takes Spotify's cache
    // through "App caches"; Spotify's row then holds what is left of it.
    void theSampleSpotifyRowAfterAQuickSweep()
    {
        StateFixture fixture;
        addSampleApplications(fixture.home);
        AppState &state = fixture.state();
        QVERIFY(scanned(state));
        const QString cache = fixture.home.homePath("Library/Caches/com.spotify.client");
        const auto before = itemWithId(state.leftoverItems(), "leftover:com.spotify.client");
        QVERIFY(before && partPaths(*before).contains(cache));
        const double allBefore = state.allFoundMB();

        QVERIFY(sweep(state, [&] { state.menuBarSweep(); }));
        QVERIFY(!exists(cache));
        const auto after = itemWithId(state.leftoverItems(), "leftover:com.spotify.client");
        QVERIFY(after);
        QVERIFY(!partPaths(*after).contains(cache));
        QCOMPARE(after->action.parts.size(), before->action.parts.size() - 1);
        QCOMPARE(after->bytes, after->action.partsBytes());
        QCOMPARE(after->bytes, before->bytes - partBytes(*before, cache));
        QCOMPARE(state.allFoundMB(), megabytes(bytesCountedOnce(allItems(state))));
        QVERIFY(state.allFoundMB() < allBefore);
    }
};

QTEST_GUILESS_MAIN(TestSharedFolders)
#include "tst_sharedfolders.moc"
