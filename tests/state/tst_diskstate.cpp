/*
 * Tests how AppState builds and updates its disk-usage breakdown. It checks the starting value
 * taken from a saved cache and a live volume reading, and how a run started without access drops
 * media and documents. It then drives refreshDisk with gated folder measurers to check three
 * timings. With nothing complete on screen, categories show as they land. With a complete
 * breakdown shown, the result appears once at the end. When a second refresh comes quickly, the
 * first is cancelled and only the second assigns and saves.
 */
#include "state/DiskRefresh.h"
#include "statesupport/Gate.h"
#include "statesupport/StateFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// A saved breakdown flagged complete, with apps, developer and system bytes filled in, named "Old"
// so a test can tell when live figures replace its name.
DiskUsage completeCache()
{
    DiskUsage cached = StateFixture::volumeReading(500'000'000'000, 80'000'000'000, QStringLiteral("Old"));
    cached.measured = {{DiskCategory::apps, 30'000'000'000}, {DiskCategory::developer, 9'000'000'000}};
    cached.systemBytes = 12'000'000'000;
    cached.isComplete = true;
    return cached;
}

} // namespace

class TestDiskState : public QObject
{
    Q_OBJECT
private slots:
    void startValues()
    {
        const DiskUsage reading = StateFixture::volumeReading(600, 200, QStringLiteral("Now"));
        // With neither a cache nor a reading, the start is a default DiskUsage.
        QCOMPARE(initialDiskUsage(std::nullopt, std::nullopt), DiskUsage());
        // The volume name and free bytes come from the live reading ("Now", 200), while the
        // measured categories and the complete flag come from the cache.
        DiskUsage start = initialDiskUsage(completeCache(), reading);
        QCOMPARE(start.volumeName, QStringLiteral("Now"));
        QCOMPARE(start.freeBytes, 200);
        QCOMPARE(start.measured, completeCache().measured);
        QVERIFY(start.isComplete);

        // Without access, the start drops every cached figure and the complete flag, and marks
        // media and documents as skipped; only apps and developer are measured.
        DiskUsage denied = measurementStart(completeCache(), false);
        QVERIFY(denied.measured.empty() && !denied.systemBytes && !denied.isComplete);
        QCOMPARE(denied.skipped, (std::set<DiskCategory>{DiskCategory::media, DiskCategory::documents}));
        QCOMPARE(measuredCategories(false), (QList<DiskCategory>{DiskCategory::apps, DiskCategory::developer}));
        QCOMPARE(measuredCategories(true).size(), 4);
    }

    // Nothing complete on screen: the working copy shows at once and each
    // category lands as it is measured; the end adds the system and saves.
    void firstMeasurementFillsLive()
    {
        StateFixture fixture;
        fixture.access = PermissionStatus::denied;
        auto appsGate = std::make_shared<Gate>();
        // Only the Applications measurement blocks on the gate, so developer can land first. Each
        // call returns 1,000,000 bytes per folder it was given.
        fixture.scanners.measureFolders = [appsGate](const QStringList &folders, std::stop_token stop) {
            if (folders.first().endsWith(QStringLiteral("/Applications")))
                appsGate->wait(stop);
            return qint64(folders.size()) * 1'000'000;
        };
        fixture.scanners.systemVolumesBytes = [](const Environment &) { return std::optional<qint64>(7'000'000); };
        AppState &state = fixture.state();
        QSignalSpy changes(&state, &AppState::diskChanged);
        state.refreshDisk();
        // The skipped set is visible as soon as refreshDisk returns, before any measurement
        // finishes.
        QCOMPARE(state.disk().skipped, (std::set<DiskCategory>{DiskCategory::media, DiskCategory::documents}));
        QTRY_VERIFY(state.disk().measured.count(DiskCategory::developer));
        QVERIFY(!state.disk().measured.count(DiskCategory::apps));
        QVERIFY(!state.disk().isComplete);
        // Nothing is saved while the breakdown is incomplete.
        QVERIFY(!fixture.store().value(lastDiskUsageKey).isValid());

        appsGate->open();
        QTRY_VERIFY(state.disk().isComplete);
        QCOMPARE(state.disk().systemBytes, 7'000'000);
        QVERIFY(state.disk().measured.count(DiskCategory::apps));
        QVERIFY(changes.size() >= 3);
        // The saved breakdown matches the one on screen exactly.
        QCOMPARE(DiskUsage::load(fixture.store()), state.disk());
    }

    // With a complete breakdown on screen, a new run shows nothing until it
    // ends, then replaces it in one step.
    void laterMeasurementReplacesAtTheEnd()
    {
        StateFixture fixture;
        fixture.writeSettings({{lastDiskUsageKey, encodeDiskUsage(completeCache())}});
        auto gate = std::make_shared<Gate>();
        fixture.scanners.measureFolders = [gate](const QStringList &, std::stop_token stop) {
            gate->wait(stop);
            return qint64(5'000'000'000);
        };
        AppState &state = fixture.state();
        QCOMPARE(state.disk().measured, completeCache().measured);
        QCOMPARE(state.disk().volumeName, QStringLiteral("Data"));  // today's figures over the cache
        QSignalSpy changes(&state, &AppState::diskChanged);
        state.refreshDisk();
        // All measurements are blocked here, and no diskChanged is emitted during the wait because
        // the complete breakdown stays as it was.
        QTest::qWait(20);
        QCOMPARE(changes.size(), 0);
        gate->open();
        // Exactly one change once every category is done, which shows that the replacement happens
        // in a single step.
        QTRY_COMPARE(changes.size(), 1);
        // Media is measured here because this fixture does not deny access, unlike the
        // first-measurement test.
        QCOMPARE(state.disk().measured.at(DiskCategory::media), 5'000'000'000);
        QVERIFY(state.disk().isComplete);
    }

    // Two refreshes in quick succession: only the second assigns and saves.
    void secondRefreshSupersedesTheFirst()
    {
        StateFixture fixture;
        auto gate = std::make_shared<Gate>();
        // A cancelled measurement still returns what it counted: 111 here.
        fixture.scanners.measureFolders = [gate](const QStringList &, std::stop_token stop) {
            return gate->wait(stop) ? qint64(222) : qint64(111);
        };
        AppState &state = fixture.state();
        state.refreshDisk();
        // Keeps the first task's handle so that its cancellation and end can be checked after it
        // is replaced.
        const TaskHandle firstTask = state.diskTask();
        state.refreshDisk();
        QVERIFY(firstTask->isCancelled());
        QTRY_VERIFY(firstTask->isFinished());  // its measurements were cut short
        // The cancelled task's 111-byte counts never reach the state, and nothing is saved.
        QVERIFY(state.disk().measured.empty());
        QVERIFY(!fixture.store().value(lastDiskUsageKey).isValid());

        gate->open();
        QTRY_VERIFY(state.disk().isComplete);
        // Every category holds 222 from the second run, and the same figures are saved.
        for (const auto &[category, bytes] : state.disk().measured)
            QCOMPARE(bytes, 222);
        QCOMPARE(DiskUsage::load(fixture.store())->measured, state.disk().measured);
    }
};

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDiskState)
#include "tst_diskstate.moc"
