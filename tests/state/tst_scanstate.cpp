/*
 * Tests how AppState runs, stops, restarts and schedules its full scan, using GatedScanners fakes
 * whose scanners hold until their gate is opened. Each test builds a StateFixture, installs the
 * fakes into its scanners and fills them with findings. It then starts work through the state,
 * opens gates one by one or all at once, and waits with QTRY for the phase, the finished
 * categories, the stored lists and the megabyte totals. The fixture's clock only moves when a test
 * advances it, so the large-file age rule, reminders and the weekly schedule can be stepped across
 * to the second. Location ticks are counted through scanLocationChanged, either with a spy or with
 * a direct connection.
 */
#include "state/ScanRules.h"
#include "state/StoredSettings.h"
#include "statesupport/GatedScanners.h"
#include "statesupport/StateFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <future>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

using Fakes = GatedScanners;
using Categories = QSet<ScanCategory>;
// The set finishedCategories must equal after a complete scan; there is no downloads category,
// because downloads are counted under crumbs.
const Categories everyCategory{ScanCategory::crumbs, ScanCategory::developer, ScanCategory::leftovers,
                               ScanCategory::largeFiles, ScanCategory::backups};
// Seconds in a day, for QDateTime::addSecs and the fixture clock's advance.
constexpr qint64 day = 86'400;

LargeFile largeFile(const QString &path, qint64 bytes, const QDateTime &since)
{
    LargeFile file;
    file.url = path;
    file.bytes = bytes;
    file.since = since;
    return file;
}

// The section's name is set to its id, so tests can pass one string for both.
DevSection section(const QString &id, QList<CleanupItem> items)
{
    DevSection s;
    s.id = id;
    s.name = id;
    s.items = std::move(items);
    return s;
}

// A finding in every category, worth 1 + 2 + 3 + 200 + 5 + 6 MB.
void fillEveryCategory(Fakes &fakes, const QDateTime &now)
{
    fakes.setItems(Fakes::crumbs, {cleanupItem("caches", 1'000'000)});
    fakes.setItems(Fakes::downloads, {cleanupItem("installers", 2'000'000)});
    // Review-safety items are stored and counted but never pre-selected: the first test's
    // selections hold only "caches" and "derived".
    fakes.setItems(Fakes::leftovers, {cleanupItem("leftover", 3'000'000, Safety::review)});
    fakes.setItems(Fakes::backups, {cleanupItem("backup", 5'000'000, Safety::review)});
    fakes.setSections({section("dd", {cleanupItem("derived", 4'000'000),
                                      cleanupItem("archive", 2'000'000, Safety::review)})});
    // Only the 400-day-old file counts toward the large-file total; the 10-day-old one is too new,
    // which is why the first test expects 200 MB and not 500.
    fakes.setFiles({largeFile("/home/ann/Movies/old.mov", 200'000'000, now.addSecs(-400 * day)),
                    largeFile("/home/ann/Movies/new.mov", 300'000'000, now.addSecs(-10 * day))});
}

// True when any stored sweep or developer item id, or any large file url, begins with "stale-";
// fillEveryCategory sets no such names.
bool holdsStale(const AppState &state)
{
    QList<CleanupItem> items = state.allSweepItems() + state.allDevItems();
    for (const CleanupItem &item : items)
        if (item.id.startsWith(QLatin1String("stale-")))
            return true;
    for (const LargeFile &file : state.files())
        if (file.url.startsWith(QLatin1String("stale-")))
            return true;
    return false;
}

// Keeps the list's order, because tests compare against ordered QStringLists.
QStringList idsOf(const QList<CleanupItem> &items)
{
    QStringList ids;
    for (const CleanupItem &item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

class TestScanState : public QObject
{
    Q_OBJECT
private slots:
    // Without Full Disk Access the downloads and backups are not examined,
    // yet every category finishes; the end stamps, selects and sets the phase.
    void firstScanWithoutFullDiskAccess()
    {
        StateFixture fixture;
        fixture.access = PermissionStatus::denied;
        fixture.running->setApplications({{42, QStringLiteral("/Applications/Mail.app"), QStringLiteral("com.example.mail")},
                                          {43, QStringLiteral("/Applications/Odd.app"), std::nullopt}});
        auto fakes = Fakes::installIn(fixture.scanners);
        fillEveryCategory(*fakes, fixture.clock->now());
        AppState &state = fixture.state();
        // Starts away from the overview, so the check after startScan shows that the scan moves
        // the selection back.
        state.setSelection(SidebarItem::large);
        QSignalSpy locations(&state, &AppState::scanLocationChanged);

        state.startScan(true);
        QCOMPARE(state.selection(), SidebarItem::overview);
        QCOMPARE(state.scanPhase(), ScanPhase::scanning);
        // Straight after the start, the line already shows the first of the eleven location
        // labels.
        QCOMPARE(state.scanLocation(), QStringLiteral("~/Library/Caches"));
        // The ticker advances on its own while every gate is still closed.
        QTRY_VERIFY(locations.size() >= 3);
        // Nothing to examine: the backups end at once.
        QCOMPARE(state.finishedCategories(), Categories{ScanCategory::backups});

        fakes->openAll();
        QTRY_COMPARE(state.scanPhase(), ScanPhase::done);
        QCOMPARE(state.finishedCategories(), everyCategory);
        // Without Full Disk Access, neither the downloads scanner nor the backups scanner is ever
        // called.
        QCOMPARE(fakes->calls(Fakes::downloads), 0);
        QCOMPARE(fakes->calls(Fakes::backups), 0);
        QVERIFY(state.downloadItems().isEmpty() && state.backupItems().isEmpty());
        QCOMPARE(fakes->lastRunningIDs(), QSet<QString>{QStringLiteral("com.example.mail")});

        // The end of the scan stamps both times with the clock's current value, and the last-scan
        // time is written to the stored settings.
        QCOMPARE(state.scannedAt(), fixture.clock->now());
        QCOMPARE(state.lastScanAt(), fixture.clock->now());
        QCOMPARE(fixture.savedSettings().value(settingsKey::lastScanAt).toDateTime(), fixture.clock->now());
        QCOMPARE(state.sweepSelection(), QSet<QString>{QStringLiteral("caches")});
        QCOMPARE(state.devSelection(), QSet<QString>{QStringLiteral("derived")});
        QCOMPARE(state.foundMB(ScanCategory::crumbs), 1.0);
        // Developer counts both items, 4 + 2 MB, although only the safe "derived" item is
        // selected.
        QCOMPARE(state.foundMB(ScanCategory::developer), 6.0);
        QCOMPARE(state.foundMB(ScanCategory::largeFiles), 200.0);  // the old file only
        // That is 210 MB in all: the 2 MB installers and 5 MB backup never arrive because their
        // scanners were skipped.
        QCOMPARE(state.totalFoundMB(), 1.0 + 6.0 + 3.0 + 200.0);
        // foundMegabytes is keyed by the category's raw name.
        QCOMPARE(state.foundMegabytes().value(QStringLiteral("leftovers")).toDouble(), 3.0);

        // The ticker ends with the scan; the line keeps its last label.
        const qsizetype ticks = locations.size();
        // Waits longer than a few ticks to show that no further location change arrives after the
        // scan is done.
        QTest::qWait(40);
        QCOMPARE(locations.size(), ticks);
        QVERIFY(scanLocationPaths().contains(state.scanLocation()));
    }

    // The totals are kept between changes: a change of any list shows in
    // them at once, and so does a large file growing old.
    void totalsFollowEveryChange_data()
    {
        // One row per category, named by its raw value.
        QTest::addColumn<ScanCategory>("category");
        for (ScanCategory category : allScanCategories)
            QTest::newRow(qPrintable(toRawValue(category))) << category;
    }
    void totalsFollowEveryChange()
    {
        QFETCH(ScanCategory, category);
        StateFixture fixture;
        AppState &state = fixture.state();
        QCOMPARE(state.allFoundMB(), 0.0);
        QCOMPARE(state.foundMB(category), 0.0);
        QCOMPARE(state.readyMB(), 0.0);
        // 2,000,000 bytes reads as 2.0 MB, so the totals use decimal megabytes.
        const QList<CleanupItem> found{cleanupItem("found", 2'000'000)};
        switch (category) {
        case ScanCategory::crumbs:
            // Download items count toward the crumbs category.
            state.setDownloadItems(found);
            break;
        case ScanCategory::developer:
            state.setDevSections(QList<DevSection>{section("dd", found)});
            break;
        case ScanCategory::leftovers:
            state.setLeftoverItems(found);
            break;
        case ScanCategory::largeFiles:
            // At 359 days old the file adds nothing; a one-day advance takes it to 360 days, and
            // the total of 2.0 then comes from the clock alone, with no new set call.
            state.setFiles({largeFile("/x/film.mov", 2'000'000, fixture.clock->now().addSecs(-359 * day))});
            QCOMPARE(state.allFoundMB(), 0.0);
            fixture.clock->advance(day);
            break;
        case ScanCategory::backups:
            state.setBackupItems(found);
            break;
        }
        QCOMPARE(state.allFoundMB(), 2.0);
        QCOMPARE(state.foundMB(category), 2.0);
        // readyMB picks up the 2 MB for crumbs, leftovers and backups, but stays at 0 for
        // developer items and large files.
        const bool inReview = category != ScanCategory::developer && category != ScanCategory::largeFiles;
        QCOMPARE(state.readyMB(), inReview ? 2.0 : 0.0);
    }

    // The location line starts at the first label and cycles through all
    // eleven, back to the first; a stop ends it where it stands.
    void locationLineCycles()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        AppState &state = fixture.state();
        QStringList shown;
        QObject::connect(&state, &AppState::scanLocationChanged, [&] { shown.append(state.scanLocation()); });
        state.startScan(false);
        // Thirteen changes cover all eleven labels plus two more, enough to see the wrap back to
        // the start.
        QTRY_VERIFY(shown.size() >= 13);
        state.stopScan();
        const QStringList &paths = scanLocationPaths();
        QCOMPARE(paths.size(), 11);
        // For example, shown[0..10] must equal the eleven paths and shown[11..12] the first two
        // again.
        QCOMPARE(shown.mid(0, 13), paths + paths.mid(0, 2));
        const QString last = state.scanLocation();
        const qsizetype count = shown.size();
        // After the stop, no further tick arrives, and the last label stays shown.
        QTest::qWait(30);
        QCOMPARE(shown.size(), count);
        QCOMPARE(state.scanLocation(), last);
        // Releases the scanners that are still waiting behind their gates.
        fakes->openAll();
    }

    // A restart cancels the old scan without waiting: its children store
    // nothing, its developer scan is dropped and the new scan runs its own,
    // and the new location line keeps cycling.
    void restartMidScan()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        fillEveryCategory(*fakes, fixture.clock->now());
        AppState &state = fixture.state();
        state.startScan(false);
        const TaskHandle first = state.scanTask();
        // Waits until the first scan's developer and crumbs scanners are both running and held at
        // their gates.
        QTRY_COMPARE(fakes->calls(Fakes::developer), 1);
        QTRY_COMPARE(fakes->calls(Fakes::crumbs), 1);

        // The second start cancels the first task right away and replaces the handle before any
        // gate opens.
        state.startScan(false);
        QVERIFY(first->isCancelled());
        QVERIFY(state.scanTask() != first);
        // The new scan calls the developer scanner again rather than reusing the cancelled one.
        QTRY_COMPARE(fakes->calls(Fakes::developer), 2);
        QTest::qWait(20);  // the old scan's cut-short answers are in
        // Nothing from the cancelled scan is stored: no category is finished and the crumbs and
        // developer lists stay empty.
        QVERIFY(state.isScanningDeveloper());
        QVERIFY(state.finishedCategories().isEmpty());
        QVERIFY(state.crumbItems().isEmpty() && !state.devSections());
        QCOMPARE(fakes->calls(Fakes::largeFiles), 1);  // the search under way is awaited, not repeated

        QSignalSpy locations(&state, &AppState::scanLocationChanged);
        QTRY_VERIFY(locations.size() >= 3);

        fakes->openAll();
        QTRY_COMPARE(state.scanPhase(), ScanPhase::done);
        QCOMPARE(state.finishedCategories(), everyCategory);
        // After the new scan is done, only the configured findings are present.
        QVERIFY(!holdsStale(state));
        QCOMPARE(idsOf(state.crumbItems()), QStringList{QStringLiteral("caches")});
        QCOMPARE(idsOf(state.allDevItems()), (QStringList{QStringLiteral("derived"), QStringLiteral("archive")}));
        // Opening the gates does not trigger a third developer call.
        QCOMPARE(fakes->calls(Fakes::developer), 2);
    }

    void stopDuringFirstScanReturnsToIdle()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        fillEveryCategory(*fakes, fixture.clock->now());
        AppState &state = fixture.state();
        state.startScan(false);
        QTRY_COMPARE(fakes->calls(Fakes::crumbs), 1);
        const TaskHandle task = state.scanTask();
        // The stop sets the phase to idle at once and cancels both the scan task and the location
        // ticker task.
        state.stopScan();
        QCOMPARE(state.scanPhase(), ScanPhase::idle);
        QVERIFY(task->isCancelled() && state.locationTask()->isCancelled());

        fakes->openAll();
        // The cancelled task still has to return once the gates open, and only then can the lists
        // be checked.
        QTRY_VERIFY(task->isFinished());
        QVERIFY(state.crumbItems().isEmpty() && state.leftoverItems().isEmpty() && !state.devSections());
        QVERIFY(state.finishedCategories().isEmpty());
        QCOMPARE(state.scanPhase(), ScanPhase::idle);
        // The phase stays idle with no scan times, since no scan has ever finished.
        QVERIFY(!state.scannedAt() && !state.lastScanAt());
    }

    // A later stop sets the phase by the lists as they are: the old scan's
    // findings mixed with what the stopped scan stored before the stop.
    void stopDuringLaterScanGoesByTheLists()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        fakes->setItems(Fakes::crumbs, {cleanupItem("caches", 1'000'000)});
        AppState &state = fixture.state();
        state.startScan(false);
        fakes->openAll();
        // The first scan ends done, with the 1 MB caches stored.
        QTRY_COMPARE(state.scanPhase(), ScanPhase::done);

        fakes->closeAll();
        fakes->setItems(Fakes::crumbs, {});
        // The second scan would find no crumbs but a 3 MB leftover.
        fakes->setItems(Fakes::leftovers, {cleanupItem("leftover", 3'000'000)});
        state.startScan(false);
        // Only crumbs and downloads may finish, so the crumbs category stores its now-empty list
        // in place of the first scan's caches.
        fakes->open(Fakes::crumbs);
        fakes->open(Fakes::downloads);
        QTRY_VERIFY(state.finishedCategories().contains(ScanCategory::crumbs));
        state.stopScan();
        // The lists now hold nothing (empty crumbs, and no leftovers from the first scan), so the
        // stop sets the phase to empty rather than idle.
        QCOMPARE(state.scanPhase(), ScanPhase::empty);
        QVERIFY(state.finishedCategories().isEmpty());
        const TaskHandle stopped = state.scanTask();
        fakes->openAll();
        QTRY_VERIFY(stopped->isFinished());
        // The leftover scanner, released after the stop, stores nothing.
        QVERIFY(state.leftoverItems().isEmpty());
        QCOMPARE(state.scanPhase(), ScanPhase::empty);
    }

    // The developer screen's own scan is awaited, not repeated; the full
    // scan marks the category when it ends.
    void developerScreenScanIsAwaited()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        fillEveryCategory(*fakes, fixture.clock->now());
        AppState &state = fixture.state();
        // The developer screen's own scan is started before the full scan.
        state.scanDeveloper();
        QVERIFY(state.isScanningDeveloper());
        state.startScan(false);
        // Opens every gate except developer's.
        for (Fakes::Kind kind : {Fakes::crumbs, Fakes::downloads, Fakes::leftovers, Fakes::backups, Fakes::largeFiles})
            fakes->open(kind);
        QTRY_COMPARE(state.finishedCategories(), (Categories{ScanCategory::crumbs, ScanCategory::leftovers,
                                                             ScanCategory::largeFiles, ScanCategory::backups}));
        QTest::qWait(20);
        // With four categories done, the phase waits on the developer scan that is still running.
        QCOMPARE(state.scanPhase(), ScanPhase::scanning);

        fakes->open(Fakes::developer);
        QTRY_COMPARE(state.scanPhase(), ScanPhase::done);
        QVERIFY(state.finishedCategories().contains(ScanCategory::developer));
        // The full scan used the screen's scan, so the scanner ran once.
        QCOMPARE(fakes->calls(Fakes::developer), 1);
        QCOMPARE(idsOf(state.allDevItems()), (QStringList{QStringLiteral("derived"), QStringLiteral("archive")}));
    }

    void nothingFoundEndsEmpty()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        // A zero-byte item is kept in the list but adds nothing to the totals.
        fakes->setItems(Fakes::crumbs, {cleanupItem("caches", 0)});
        // 900 MB, but only 359 days old, so it does not count toward large files.
        fakes->setFiles({largeFile("/home/ann/Movies/new.mov", 900'000'000, fixture.clock->now().addSecs(-359 * day))});
        AppState &state = fixture.state();
        state.startScan(false);
        fakes->openAll();
        QTRY_COMPARE(state.finishedCategories(), everyCategory);
        // The phase ends empty because the totals are 0, even though the crumbs list holds one
        // item.
        QTRY_COMPARE(state.scanPhase(), ScanPhase::empty);
        QCOMPARE(state.crumbItems().size(), 1);
        QCOMPARE(state.totalFoundMB(), 0.0);
    }

    // A folder ignored while the scan runs is left out of what it stores.
    void resultsFollowTheIgnoreListWhenStored()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        fakes->setItems(Fakes::crumbs, {cleanupItem("kept", 1'000'000, Safety::safe, "/home/ann/Library/Caches/a"),
                                        cleanupItem("ignored", 1'000'000, Safety::safe, "/home/ann/Private/b")});
        fakes->setSections({section("dd", {cleanupItem("derived", 4'000'000, Safety::safe, "/home/ann/Private/dd")})});
        fakes->setFiles({largeFile("/home/ann/Private/big.mov", 900'000'000, fixture.clock->now()),
                         largeFile("/home/ann/Movies/big.mov", 800'000'000, fixture.clock->now())});
        AppState &state = fixture.state();
        state.startScan(false);
        // Sets the ignore list only after the large-file search has begun, so the filter has to
        // apply when results are stored.
        QTRY_COMPARE(fakes->calls(Fakes::largeFiles), 1);
        state.setIgnoredFolders({QStringLiteral("/home/ann/Private")});
        fakes->openAll();
        QTRY_COMPARE(state.scanPhase(), ScanPhase::done);
        QCOMPARE(idsOf(state.crumbItems()), QStringList{QStringLiteral("kept")});
        // The developer section's only item lies under the ignored folder, so no developer items
        // are left.
        QVERIFY(state.allDevItems().isEmpty());
        QCOMPARE(state.files().size(), 1);
        QCOMPARE(state.files().first().url, QStringLiteral("/home/ann/Movies/big.mov"));
    }

    // The menu-bar undo runs the first child alone, with a task of its own.
    void crumbsAndDownloadsAlone()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        fillEveryCategory(*fakes, fixture.clock->now());
        AppState &state = fixture.state();
        bool ended = false;
        // Runs only the crumbs and downloads scanners, under a task of its own, and calls back
        // when done.
        state.scanCrumbsAndDownloads(nullptr, [&ended] { ended = true; });
        fakes->openAll();
        QTRY_VERIFY(ended);
        QCOMPARE(state.finishedCategories(), Categories{ScanCategory::crumbs});
        QCOMPARE(idsOf(state.crumbItems()), QStringList{QStringLiteral("caches")});
        QCOMPARE(idsOf(state.downloadItems()), QStringList{QStringLiteral("installers")});
        QCOMPARE(fakes->calls(Fakes::leftovers), 0);
        // This run leaves the scan phase untouched.
        QCOMPARE(state.scanPhase(), ScanPhase::idle);
    }

    // One reminder between two sweeps, posted from the background only.
    void reminderOnceBetweenSweeps()
    {
        StateFixture fixture;
        fixture.notifications->setAuthorization(NotificationAuthorization::authorized);
        auto fakes = Fakes::installIn(fixture.scanners);
        // 6,000,000,000 bytes, shown in the title as "6.0 GB".
        fakes->setItems(Fakes::crumbs, {cleanupItem("caches", 6'000'000'000)});
        // Gates open before any scan, so every scan runs straight through.
        fakes->openAll();
        AppState &state = fixture.state();
        const auto scan = [&] {
            state.startScan(false);
            QTRY_COMPARE(state.scanPhase(), ScanPhase::done);
        };
        scan();
        // The first scan after a start posts a reminder and stamps remindedAt.
        QTRY_COMPARE(fixture.notifications->posted().size(), 1);
        QCOMPARE(fixture.notifications->posted().first().title, QStringLiteral("6.0 GB is ready to sweep"));
        QCOMPARE(state.remindedAt(), fixture.clock->now());

        fixture.clock->advance(day);
        scan();
        QTest::qWait(30);
        // A day later, with no sweep since the reminder, the scan posts nothing new.
        QCOMPARE(fixture.notifications->posted().size(), 1);

        fixture.clock->advance(day);
        // A sweep recorded after the reminder allows the next scan to post again.
        state.setLastSweptAt(fixture.clock->now());
        fixture.clock->advance(day);
        scan();
        QTRY_COMPARE(fixture.notifications->posted().size(), 2);
        QCOMPARE(state.remindedAt(), fixture.clock->now());
    }

    void reminderWithNotificationsDenied()
    {
        StateFixture fixture;
        fixture.notifications->setAuthorization(NotificationAuthorization::denied);
        auto fakes = Fakes::installIn(fixture.scanners);
        fakes->setItems(Fakes::crumbs, {cleanupItem("caches", 6'000'000'000)});
        fakes->openAll();
        AppState &state = fixture.state();
        state.startScan(false);
        QTRY_COMPARE(state.scanPhase(), ScanPhase::done);
        // Even with notifications denied, the reminder time is stamped and saved, so later scans
        // see a reminder as already sent.
        QCOMPARE(state.remindedAt(), fixture.clock->now());
        QCOMPARE(fixture.savedSettings().value(settingsKey::remindedAt).toDateTime(), fixture.clock->now());
        QTest::qWait(30);
        QVERIFY(fixture.notifications->posted().isEmpty());
        // Nothing is posted, and the state's notification status still reads not determined.
        QCOMPARE(state.notificationStatus(), PermissionStatus::notDetermined);
    }

    // The loop starts once, checks at once and on every period, and starts
    // a scan only when one is due.
    void scheduledScanLoop()
    {
        StateFixture fixture;
        auto fakes = Fakes::installIn(fixture.scanners);
        fakes->openAll();
        AppState &state = fixture.state();
        state.setHasOnboarded(true);
        state.startAutoScanLoop();
        const TaskHandle loop = state.autoScanTask();
        QVERIFY(loop);
        QCOMPARE(state.scanPhase(), ScanPhase::scanning);  // the first check is immediate
        // A second start keeps the same loop task.
        state.startAutoScanLoop();
        QCOMPARE(state.autoScanTask(), loop);
        // The fakes hold no findings, so each scheduled scan ends empty.
        QTRY_COMPARE(state.scanPhase(), ScanPhase::empty);

        const TaskHandle scan = state.scanTask();
        // Six days, 23 h 59 m 59 s after the last scan (604,799 s), the loop starts nothing.
        fixture.clock->advance(7 * day - 1);
        QTest::qWait(60);
        QCOMPARE(state.scanTask(), scan);
        // At exactly seven days (604,800 s), the loop starts a new scan.
        fixture.clock->advance(1);
        QTRY_VERIFY(state.scanTask() != scan);
        QTRY_COMPARE(state.scanPhase(), ScanPhase::empty);

        // Cancelling the loop task ends it.
        loop->cancel();
        QTRY_VERIFY(loop->isFinished());
    }

    // Quitting never waits on work that is deaf to its cancellation (a read
    // from a dead mount): the state leaves it behind, still reachable, and
    // this test frees it once the work is let go.
    void quittingLeavesStuckWorkBehind()
    {
        StateFixture fixture;
        // The promise, future and flag are shared_ptr-held or copied into the scanner, so they
        // outlive any frame the stuck call runs in.
        auto release = std::make_shared<std::promise<void>>();
        const std::shared_future<void> released = release->get_future().share();
        auto entered = std::make_shared<std::atomic<bool>>(false);
        // This scanner ignores its stop_token and blocks until released.
        fixture.scanners.crumbs = [released, entered](const Environment &, const QSet<QString> &, std::stop_token) {
            *entered = true;
            released.wait();
            return QList<CleanupItem>();
        };
        // Bounds how long shutdown waits for running work before leaving it behind.
        fixture.timing.shutdownWait = std::chrono::milliseconds(50);
        AppState &state = fixture.state();
        state.startScan(false);
        QTRY_VERIFY_WITH_TIMEOUT(entered->load(), 60'000);

        // The count is static across AppState instances, so the test compares against the value
        // before shutdown.
        const int before = AppState::leftBehindWorkCount();
        state.shutdown();
        // The stuck scan's pool stays behind; on a busy machine other work
        // still running at the bound leaves its pool behind too.
        QVERIFY(AppState::leftBehindWorkCount() > before);
        QVERIFY(AppState::leftBehindWorkCount() <= before + 2);
        release->set_value();
        // Once the scanner is released, reaping within five minutes succeeds and brings the count
        // back to zero.
        QVERIFY(AppState::reapLeftBehindWork(std::chrono::minutes(5)));
        QCOMPARE(AppState::leftBehindWorkCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestScanState)
#include "tst_scanstate.moc"
