/*
 * Checks the texts and figures that the overview, scan and disk screens show. Most slots are
 * table-driven: they call free formatting functions such as scanRowStatus, resultsTitle or
 * diskUsedText and compare the exact strings, including rounding, the 1 KB floor and the
 * never-below-zero cases. Two slots drive a fixture AppState instead. They set the lists, the
 * access and the disk readings, spy on the change signals, and read the QVariant maps the screens
 * bind to, by index and key. The last slot checks where openCategory sends the selection and how
 * it resets the large-file filters.
 */
#include "model/Formatters.h"
#include "platform/SettingsURL.h"
#include "state/OverviewTexts.h"
#include "statesupport/GatedScanners.h"
#include "statesupport/StateFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Decimal gigabyte, which matches the formatter's 1000-based units: 500 * GB reads "500 GB".
constexpr qint64 GB = 1'000'000'000;

// Sets only the three byte counts. Tests that depend on isComplete, skipped or measured set those
// fields themselves.
DiskUsage volume(qint64 total, qint64 free, qint64 purgeable = 0)
{
    DiskUsage disk;
    disk.totalBytes = total;
    disk.freeBytes = free;
    disk.purgeableBytes = purgeable;
    return disk;
}

// Gives one cleanup item per name, each 1 byte in size, for descriptions that count or name the
// items.
QList<CleanupItem> named(const QStringList &names)
{
    QList<CleanupItem> items;
    for (const QString &name : names)
        items.append(cleanupItem(name, 1));
    return items;
}

// Returns the map at index, or an empty map when index is out of range, because QList::value
// returns a default then.
QVariantMap entry(const QVariantList &list, qsizetype index)
{
    return list.value(index).toMap();
}

} // namespace

class TestOverviewState : public QObject
{
    Q_OBJECT
private slots:
    void scanRowStatus_data()
    {
        QTest::addColumn<ScanCategory>("category");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<PermissionStatus>("access");
        QTest::addColumn<double>("megabytes");
        QTest::addColumn<QString>("status");
        // An unfinished category reads Looking…, whatever its size or access.
        QTest::newRow("not finished") << ScanCategory::crumbs << false << PermissionStatus::granted << 40.0 << "Looking…";
        QTest::newRow("backups not finished without access")
            << ScanCategory::backups << false << PermissionStatus::denied << 0.0 << "Looking…";
        // A finished category with 0 MB still shows the 1 KB floor, never 0.
        QTest::newRow("finished with nothing found reads 1 KB")
            << ScanCategory::leftovers << true << PermissionStatus::granted << 0.0 << "1 KB";
        // 2400 MB reads 2.4 GB: the units are decimal, 1000 MB to the GB.
        QTest::newRow("finished") << ScanCategory::developer << true << PermissionStatus::granted << 2400.0 << "2.4 GB";
        // Once finished, backups whose access is not yet determined read the same as backups that
        // were denied.
        QTest::newRow("backups without access")
            << ScanCategory::backups << true << PermissionStatus::notDetermined << 12.0 << "Needs access";
        QTest::newRow("backups with access") << ScanCategory::backups << true << PermissionStatus::granted << 12.0 << "12 MB";
        // Denied access matters only for backups: large files still show a size, and 512.4 MB
        // rounds to 512 MB.
        QTest::newRow("only backups need access")
            << ScanCategory::largeFiles << true << PermissionStatus::denied << 512.4 << "512 MB";
    }

    void scanRowStatus()
    {
        QFETCH(ScanCategory, category);
        QFETCH(bool, finished);
        QFETCH(PermissionStatus, access);
        QFETCH(double, megabytes);
        // QTEST compares the result against the row's "status" column, by name.
        QTEST(tidwick::scanRowStatus(category, finished, access, megabytes), "status");
    }

    void progressCountsCategories()
    {
        // Progress is the share of the five categories that have finished: 1 gives 0.2 and 5 gives
        // 1.0.
        QCOMPARE(scanProgress(0), 0.0);
        QCOMPARE(scanProgress(1), 0.2);
        QCOMPARE(scanProgress(5), 1.0);
    }

    void resultsTexts_data()
    {
        QTest::addColumn<double>("ready");
        QTest::addColumn<double>("all");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // Every subtitle ends with this same sentence; only its lead-in changes.
        const QString rest = QStringLiteral(" is worth a look. Nothing is removed until you choose.");
        // The subtitle figure is all minus ready: 11282 − 678 = 10604 MB, which reads 10.6 GB.
        QTest::newRow("something ready") << 678.0 << 11282.0 << "678 MB is safe to sweep right now"
                                         << "Another 10.6 GB" + rest;
        // With nothing ready, both lines change: the title uses a different sentence, and the
        // subtitle says "But" instead of "Another".
        QTest::newRow("nothing ready") << 0.0 << 3000.0 << "Nothing needs sweeping right now" << "But 3.0 GB" + rest;
        QTest::newRow("everything ready") << 250.0 << 250.0 << "250 MB is safe to sweep right now"
                                          << "Another 1 KB" + rest;
        // all a hair below ready would leave a negative remainder. It is floored and shown as the
        // 1 KB minimum.
        QTest::newRow("rounding never goes below zero")
            << 250.0 << 249.9999999 << "250 MB is safe to sweep right now" << "Another 1 KB" + rest;
        // 0.0004 MB (400 bytes) still reads 1 KB in the title.
        QTest::newRow("a trace ready") << 0.0004 << 0.0004 << "1 KB is safe to sweep right now" << "Another 1 KB" + rest;
    }

    void resultsTexts()
    {
        QFETCH(double, ready);
        QFETCH(double, all);
        QTEST(resultsTitle(ready), "title");
        QTEST(resultsSubtitle(ready, all), "subtitle");
    }

    void categoryDescriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected");
        // Leftovers are counted in apps; zero, one and several each take different wording.
        QTest::newRow("no leftovers") << leftoversDescription(0) << "No files left behind by apps you’ve deleted.";
        QTest::newRow("one app") << leftoversDescription(1) << "Files left behind by an app you’ve already deleted.";
        QTest::newRow("two apps") << leftoversDescription(2) << "Files left behind by 2 apps you’ve already deleted.";
        // Without granted access the backup list is ignored: a found backup still yields the
        // access sentence.
        QTest::newRow("backups without access")
            << backupsDescription(PermissionStatus::denied, named({"A"}))
            << "Allow Full Disk Access so Tidwick can look for device backups.";
        QTest::newRow("backups not asked yet")
            << backupsDescription(PermissionStatus::notDetermined, {})
            << "Allow Full Disk Access so Tidwick can look for device backups.";
        QTest::newRow("no backups") << backupsDescription(PermissionStatus::granted, {})
                                    << "No iPhone or iPad backups on this Mac.";
        // A single backup is named; three are only counted.
        QTest::newRow("one backup") << backupsDescription(PermissionStatus::granted, named({"Ann’s iPhone"}))
                                    << "One backup: Ann’s iPhone.";
        QTest::newRow("three backups")
            << backupsDescription(PermissionStatus::granted, named({"A", "B", "C"}))
            << "3 device backups. Check which devices you still have.";
    }

    void categoryDescriptions()
    {
        QFETCH(QString, description);
        QTEST(description, "expected");
    }

    void successTexts()
    {
        // Freed sizes are given in MB: 1834.2 reads 1.8 GB and 0.4 reads 400 KB.
        QCOMPARE(freedSentence(1834.2), QStringLiteral("All swept! You freed 1.8 GB."));
        QCOMPARE(freedSentence(0.4), QStringLiteral("All swept! You freed 400 KB."));
        // Three flag pairs give three notes: all went to the Trash, all was deleted, and a mix of
        // both.
        QCOMPARE(sweepDestinationNote(true, true),
                 QStringLiteral("Everything went to the Trash, so you can still change your mind until you empty it."));
        QCOMPARE(sweepDestinationNote(false, false), QStringLiteral("Everything was deleted right away."));
        QCOMPARE(sweepDestinationNote(false, true),
                 QStringLiteral("Some of it went to the Trash, where you can still get it back; the rest was deleted right away."));
    }

    void diskHeadline_data()
    {
        QTest::addColumn<DiskUsage>("disk");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("free");
        // Used is total minus free minus purgeable: 500 − 120 − 30 = 350 GB.
        QTest::newRow("purgeable is neither used nor free")
            << volume(500 * GB, 120 * GB, 30 * GB) << "350 GB used of 500 GB" << "120 GB free";
        // 64 − 12.34 = 51.66, shown with one decimal as 51.7 GB. A whole 64 shows no decimal.
        QTest::newRow("small figures keep a decimal")
            << volume(64 * GB, 12'340'000'000) << "51.7 GB used of 64 GB" << "12.3 GB free";
        // 10 − 9 − 5 would be −4 GB; it is floored to 0.
        QTest::newRow("used never below zero") << volume(10 * GB, 9 * GB, 5 * GB) << "0 GB used of 10 GB" << "9 GB free";
        // A disk with no figures yet still formats as 0 GB rather than as blank text.
        QTest::newRow("no figures yet") << volume(0, 0) << "0 GB used of 0 GB" << "0 GB free";
    }

    void diskHeadline()
    {
        QFETCH(DiskUsage, disk);
        QTEST(diskUsedText(disk), "used");
        QTEST(diskFreeText(disk), "free");
    }

    void diskSliceLooks_data()
    {
        QTest::addColumn<DiskUsageSlice::Kind>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour");
        using Kind = DiskUsageSlice::Kind;
        // Each measured category has its own label and palette colour name.
        QTest::newRow("apps") << Kind::of(DiskCategory::apps) << "Apps" << "chartAccent";
        QTest::newRow("media") << Kind::of(DiskCategory::media) << "Photos & Video" << "chartSlate";
        QTest::newRow("documents") << Kind::of(DiskCategory::documents) << "Documents" << "chartPeach";
        QTest::newRow("developer") << Kind::of(DiskCategory::developer) << "Developer" << "chartGreen";
        QTest::newRow("system") << Kind::of(DiskCategory::system) << "macOS & System" << "chartGrey";
        QTest::newRow("other") << Kind::of(DiskCategory::other) << "Other" << "chartSilver";
        // Pending and purgeable slices get an empty colour name.
        QTest::newRow("pending") << Kind::pending() << "Measuring…" << "";
        QTest::newRow("purgeable") << Kind::purgeable() << "Purgeable" << "";
    }

    void diskSliceLooks()
    {
        QFETCH(DiskUsageSlice::Kind, kind);
        // The byte count plays no part in the label or the colour, so any value does.
        const DiskUsageSlice slice{kind, 1};
        QTEST(diskSliceLabel(slice), "label");
        QTEST(diskSliceColorName(slice), "colour");
    }

    void diskAccessNote_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<PermissionStatus>("access");
        QTest::addColumn<bool>("shows");
        // The note shows only when measuring is complete, something was skipped and access is not
        // granted. Each following row breaks one of those three conditions.
        QTest::newRow("complete, skipped, no access") << true << true << PermissionStatus::denied << true;
        QTest::newRow("not asked yet") << true << true << PermissionStatus::notDetermined << true;
        QTest::newRow("still measuring") << false << true << PermissionStatus::denied << false;
        QTest::newRow("nothing skipped") << true << false << PermissionStatus::denied << false;
        QTest::newRow("granted before the next measurement") << true << true << PermissionStatus::granted << false;
    }

    void diskAccessNote()
    {
        QFETCH(bool, complete);
        QFETCH(bool, skipped);
        QFETCH(PermissionStatus, access);
        // The volume figures stay fixed here; only completeness, the skipped list and access
        // change from row to row.
        DiskUsage disk = volume(500 * GB, 100 * GB);
        disk.isComplete = complete;
        if (skipped)
            disk.skipped = {DiskCategory::media, DiskCategory::documents};
        QTEST(showsDiskAccessNote(disk, access), "shows");
    }

    // The cards and rows the screens read follow the lists and the access,
    // and tell their readers whenever an input changes.
    void cardsAndRowsFollowTheState()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        QSignalSpy overview(&state, &AppState::overviewChanged);
        // Two leftovers: a 2 MB item of default safety and a 3 MB item marked for review.
        state.setLeftoverItems({cleanupItem("a", 2'000'000), cleanupItem("b", 3'000'000, Safety::review)});
        QVERIFY(!overview.isEmpty());
        // In this card order, index 2 is leftovers. Its 5 MB is both items together.
        QVariantMap leftovers = entry(state.categoryCards(), 2);
        QCOMPARE(leftovers.value("category").toString(), QStringLiteral("leftovers"));
        QCOMPARE(leftovers.value("title").toString(), QStringLiteral("App Leftovers"));
        QCOMPARE(leftovers.value("symbol").toString(), QStringLiteral("shippingbox"));
        QCOMPARE(leftovers.value("sizeText").toString(), QStringLiteral("5 MB"));
        QCOMPARE(leftovers.value("description").toString(),
                 QStringLiteral("Files left behind by 2 apps you’ve already deleted."));
        // Only the default-safety item counts as ready, which gives 2 MB; the review item forms
        // the 3 MB remainder.
        QCOMPARE(state.resultsTitle(), QStringLiteral("2 MB is safe to sweep right now"));
        QCOMPARE(state.resultsSubtitle(),
                 QStringLiteral("Another 3 MB is worth a look. Nothing is removed until you choose."));

        overview.clear();
        // Denying access changes the backups card at index 4: a dash replaces its size, and it
        // gets an access button.
        state.setFullDiskAccess(PermissionStatus::denied);
        QVERIFY(!overview.isEmpty());
        const QVariantMap backups = entry(state.categoryCards(), 4);
        QCOMPARE(backups.value("needsAccess").toBool(), true);
        QCOMPARE(backups.value("sizeText").toString(), QStringLiteral("—"));
        QCOMPARE(backups.value("actionLabel").toString(), QStringLiteral("Allow Access"));

        QSignalSpy found(&state, &AppState::foundChanged);
        // Two of five categories finished gives a progress of 0.4.
        state.setFinishedCategories({ScanCategory::leftovers, ScanCategory::backups});
        QVERIFY(!found.isEmpty());
        QCOMPARE(state.scanProgress(), 0.4);
        // The leftovers items are the only sizes set, so the found total reads their 5 MB.
        QCOMPARE(state.totalFoundText(), QStringLiteral("5 MB"));
        const QVariantList rows = state.scanRows();
        // One row per category: row 0 is unfinished, row 2 is leftovers, row 3 is large files and
        // row 4 is backups.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(entry(rows, 0).value("status").toString(), QStringLiteral("Looking…"));
        QCOMPARE(entry(rows, 2).value("status").toString(), QStringLiteral("5 MB"));
        QCOMPARE(entry(rows, 2).value("finished").toBool(), true);
        // Backups are finished but denied, so the row reads Needs access, as scanRowStatus gives.
        QCOMPARE(entry(rows, 4).value("status").toString(), QStringLiteral("Needs access"));
        QCOMPARE(entry(rows, 3).value("label").toString(), QStringLiteral("Large & old files"));
    }

    void theDiskSlicesAndTheNote()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        QSignalSpy note(&state, &AppState::diskNoteChanged);
        // 500 GB total, 100 GB free and 10 GB purgeable; 100 GB measured for apps; media skipped;
        // measuring not complete.
        DiskUsage disk = volume(500 * GB, 100 * GB, 10 * GB);
        disk.measured[DiskCategory::apps] = 100 * GB;
        disk.skipped = {DiskCategory::media};
        state.setDisk(disk);
        QVERIFY(!note.isEmpty());
        QVariantList slices = state.diskSlices();
        // Three slices: apps, the unmeasured rest and purgeable. The rest is 500 − 100 free − 10
        // purgeable − 100 apps = 290 GB.
        QCOMPARE(slices.size(), 3);
        QCOMPARE(entry(slices, 0).value("colorName").toString(), QStringLiteral("chartAccent"));
        QCOMPARE(entry(slices, 1).value("kind").toString(), QStringLiteral("pending"));
        QCOMPARE(entry(slices, 1).value("sizeText").toString(), QStringLiteral("290 GB"));
        QCOMPARE(entry(slices, 1).value("bytes").toDouble(), 290e9);
        QCOMPARE(entry(slices, 2).value("label").toString(), QStringLiteral("Purgeable"));
        QCOMPARE(state.diskFreeSizeText(), QStringLiteral("100 GB"));
        // Measuring is not complete, so no note shows, even though media was skipped.
        QVERIFY(!state.showsDiskAccessNote());

        // Once measuring is complete, the unmeasured rest is labelled Other instead of pending,
        // and denied access with a skipped category brings up the note.
        disk.isComplete = true;
        state.setFullDiskAccess(PermissionStatus::denied);
        state.setDisk(disk);
        QCOMPARE(entry(state.diskSlices(), 1).value("label").toString(), QStringLiteral("Other"));
        QVERIFY(state.showsDiskAccessNote());
        note.clear();
        // The grant alone hides the note, before a new measurement ends.
        state.setFullDiskAccess(PermissionStatus::granted);
        QVERIFY(!note.isEmpty());
        QVERIFY(!state.showsDiskAccessNote());
    }

    void openCategory_data()
    {
        // An int rather than a ScanCategory, so the last row can pass 9, which names no category.
        QTest::addColumn<int>("category");
        QTest::addColumn<PermissionStatus>("access");
        QTest::addColumn<SidebarItem>("selection");
        QTest::addColumn<bool>("watches");
        QTest::newRow("crumbs") << int(ScanCategory::crumbs) << PermissionStatus::granted << SidebarItem::sweep << false;
        QTest::newRow("developer") << int(ScanCategory::developer) << PermissionStatus::granted << SidebarItem::developer
                                   << false;
        QTest::newRow("leftovers") << int(ScanCategory::leftovers) << PermissionStatus::denied << SidebarItem::sweep
                                   << false;
        QTest::newRow("large files") << int(ScanCategory::largeFiles) << PermissionStatus::granted << SidebarItem::large
                                     << false;
        QTest::newRow("backups with access") << int(ScanCategory::backups) << PermissionStatus::granted
                                             << SidebarItem::sweep << false;
        // Backups without access open the overview and start watching for the grant; every other
        // row leaves watching off.
        QTest::newRow("backups without access") << int(ScanCategory::backups) << PermissionStatus::denied
                                                << SidebarItem::overview << true;
        // An unknown number lands on the overview and changes nothing else.
        QTest::newRow("not a category") << 9 << PermissionStatus::granted << SidebarItem::overview << false;
    }

    void openCategory()
    {
        QFETCH(int, category);
        QFETCH(PermissionStatus, access);
        StateFixture fixture;
        fixture.access = access;
        AppState &state = fixture.state();
        state.setFullDiskAccess(access);
        // The filters are set away from their defaults, so any reset by openCategory is visible.
        state.setFileMinMB(1000);
        state.setFileMinMonths(3);
        state.setFileKind(FileKind::video);

        state.openCategory(category);
        QTEST(state.selectionOrOverview(), "selection");
        QTEST(state.isWatchingAccess(), "watches");
        const bool large = category == int(ScanCategory::largeFiles);
        // Opening large files resets the filters to 100 MB, 12 months and no kind; every other row
        // keeps 1000 MB, 3 months and video.
        QCOMPARE(state.fileMinMB(), large ? 100.0 : 1000.0);
        QCOMPARE(state.fileMinMonths(), large ? 12 : 3);
        QCOMPARE(state.fileKind(), large ? std::nullopt : std::optional(FileKind::video));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestOverviewState)

#include "tst_overviewstate.moc"
