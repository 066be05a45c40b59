/*
 * Tests the menu bar quick sweep on AppState. Each test builds a StateFixture, writes real files
 * under its home and hands them to the state through find, runs quickSweep, then checks the menu
 * bar phase, the trashed map, the history and the problem texts. Most tests then call undo, which
 * waits for putBackFinished. Between the sweep and the undo some tests change the Trash or the
 * original places by hand. The fixture's removal object can be told to fail paths, and it reports
 * its Trash folder and its trash calls.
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

// Two safe crumbs and one item to review, on disk.
struct Findings {
    // Each field holds the path returned by writeText. The tests use it as the key into
    // menuBarTrashed and to read the file back after the sweep and after the undo.
    QString cache;
    QString log;
    QString mail;
};

// Offers the cache and the log as crumbs, with the log marked regenerates, and the mail as a
// leftover marked review. It selects only the mail, so the tests can show that the quick sweep
// ignores the sweep selection and leaves it as it was.
Findings find(StateFixture &fixture)
{
    FixtureHome &home = fixture.home;
    Findings f{home.writeText(home.homePath("Library/Caches/app/blob"), "cache"),
               home.writeText(home.homePath("Library/Logs/app.log"), "log"),
               home.writeText(home.homePath("Library/Mail/box"), "mail")};
    // The state is set up only after the files exist, so the items point at real paths.
    AppState &state = fixture.state();
    state.setCrumbItems({trashItem("cache", {f.cache}), trashItem("log", {f.log}, Safety::regenerates)});
    state.setLeftoverItems({trashItem("mail", {f.mail}, Safety::review)});
    state.setSweepSelection({"mail"});
    return f;
}

// Polls with the event loop running until isSweeping drops. qWaitFor gives up after its default
// timeout and returns false, so QVERIFY fails instead of hanging.
bool quickSweep(AppState &state)
{
    state.menuBarSweep();
    return QTest::qWaitFor([&] { return !state.isSweeping(); });
}

bool undo(AppState &state)
{
    // The spy is created before the call, so a putBackFinished emitted inside undoMenuBarSweep is
    // still counted.
    QSignalSpy done(&state, &AppState::putBackFinished);
    state.undoMenuBarSweep();
    return QTest::qWaitFor([&] { return !done.isEmpty(); });
}

} // namespace

class TestMenuBarSweep : public QObject
{
    Q_OBJECT
private slots:
    void sweepsEverythingSafeAndUndoes()
    {
        StateFixture fixture;
        // The shared_ptr lets the copy of the lambda kept by the fixture and the test share one
        // counter, which the test reads after the undo.
        auto crumbScans = std::make_shared<std::atomic<int>>(0);
        // Replaces crumb scanning with one fixed item. The test expects it to run exactly once,
        // after the undo.
        fixture.scanners.crumbs = [crumbScans](const Environment &env, const QSet<QString> &, std::stop_token) {
            ++*crumbScans;
            return QList<CleanupItem>{trashItem("caches", {env.homePath("Library/Caches/app")})};
        };
        const Findings f = find(fixture);
        AppState &state = fixture.state();
        // Setting done beforehand lets the later check show that the quick sweep leaves the scan
        // phase alone.
        state.setScanPhase(ScanPhase::done);
        QVERIFY(quickSweep(state));
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::done);
        QVERIFY(state.menuBarSweptMB() > 0);
        // QMap keys come back sorted, and "Library/Caches/…" sorts before "Library/Logs/…" because
        // C precedes L. That is why the cache comes first.
        QCOMPARE(state.menuBarTrashed().keys(), (QStringList{f.cache, f.log}));
        QCOMPARE(state.menuBarTrashedMap().size(), 2);
        QVERIFY(exists(f.mail));
        QCOMPARE(state.sweepSelection(), QSet<QString>{"mail"});
        QCOMPARE(state.scanPhase(), ScanPhase::done);  // no success card
        QCOMPARE(state.sweepProblem(), std::nullopt);
        // The nine characters are "2", a space, "items", a space and the middle dot. This checks
        // that the summary leads with the count of swept items.
        QCOMPARE(state.history().first().summary.left(9), QStringLiteral("2 items \u00B7"));

        QVERIFY(undo(state));
        QCOMPARE(fileText(f.cache), QByteArray("cache"));
        QCOMPARE(fileText(f.log), QByteArray("log"));
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        QVERIFY(state.menuBarTrashed().isEmpty());
        QCOMPARE(state.menuBarSweptMB(), 0.0);
        QVERIFY(state.history().first().restored);
        QVERIFY(state.restoreProblem().isEmpty());
        // What came back shows again in the review once the crumbs are read again.
        QTRY_COMPARE(crumbScans->load(), 1);
        QTRY_COMPARE(state.crumbItems().size(), 1);
        QCOMPARE(state.crumbItems().first().id, QStringLiteral("caches"));
    }

    // A history that cannot be saved: the quick sweep says so until its
    // undo; one that saves again says nothing.
    void aQuickSweepWhoseHistoryCannotBeSavedSaysSo()
    {
        StateFixture fixture;
        find(fixture);
        AppState &state = fixture.state();
        // Creating a directory at the index file's path makes saving the history fail. The entry
        // still exists in memory, which is why the size is 1.
        const QString index = fixture.historyFolder + QStringLiteral("/index.json");
        QVERIFY(QDir().mkpath(index));
        QVERIFY(quickSweep(state));
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::done);
        QVERIFY(state.menuBarHistoryUnsaved());
        QCOMPARE(state.history().size(), 1);
        QVERIFY(undo(state));
        QVERIFY(!state.menuBarHistoryUnsaved());

        // With the blocking directory gone, a second sweep can save, and the unsaved flag stays
        // false.
        QVERIFY(QDir(index).removeRecursively());
        find(fixture);
        QVERIFY(quickSweep(state));
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::done);
        QVERIFY(!state.menuBarHistoryUnsaved());
    }

    // The quick sweep goes through the same checks: a cache folder whose
    // parent became a link to outside data after the scan stays where it is.
    void aParentSwappedForALinkIsLeftAlone()
    {
        StateFixture fixture;
        // Exactly one cache item must be found, or the link check below would prove nothing.
        const SwappedCaches swapped = scanThenSwapCaches(fixture.home);
        QCOMPARE(swapped.found.size(), 1);
        AppState &state = fixture.state();
        state.setCrumbItems(swapped.found);

        QVERIFY(quickSweep(state));
        QCOMPARE(fileText(swapped.outside), QByteArray("keep me"));
        // An empty Trash folder shows nothing was moved. Since nothing was freed, the phase ends
        // idle and no history entry is written.
        QVERIFY(folderEntries(fixture.removal->trashFilesFolder()).isEmpty());
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        QVERIFY(state.history().isEmpty());
    }

    void onlyReviewItemsDoNothing()
    {
        StateFixture fixture;
        const Findings f = find(fixture);
        AppState &state = fixture.state();
        state.setCrumbItems({});
        // With only review items left, the sweep must not start at all. So there are no phase
        // signals and no trash calls, and isSweeping is checked right away without waiting.
        QSignalSpy phase(&state, &AppState::menuBarPhaseChanged);
        state.menuBarSweep();
        QVERIFY(!state.isSweeping());
        QCOMPARE(phase.size(), 0);
        QVERIFY(fixture.removal->trashCalls().isEmpty());
        QVERIFY(exists(f.mail));
    }

    void nothingFreedEndsIdle()
    {
        StateFixture fixture;
        const Findings f = find(fixture);
        // Both crumbs fail to move, so nothing is freed. The phase returns to idle with no history
        // entry, and no sweep problem is raised for it.
        fixture.removal->failFor({f.cache, f.log});
        AppState &state = fixture.state();
        QVERIFY(quickSweep(state));
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        QCOMPARE(state.menuBarSweptMB(), 0.0);
        QVERIFY(state.history().isEmpty());
        QCOMPARE(state.sweepProblem(), std::nullopt);
    }

    void deletingLeavesNothingToUndo()
    {
        StateFixture fixture;
        const Findings f = find(fixture);
        AppState &state = fixture.state();
        // With the Trash off the files are deleted. The trashed map stays empty, and the undo
        // still finishes and resets the phase, but it cannot mark the entry restored.
        state.setAlwaysUseTrash(false);
        QVERIFY(quickSweep(state));
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::done);
        QVERIFY(state.menuBarTrashed().isEmpty());
        QVERIFY(undo(state));
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        QVERIFY(!state.history().first().restored);
        QVERIFY(!exists(f.cache));
    }

    // One item was put back by hand: the undo brings the rest, and nothing
    // is left behind, so the entry reads restored.
    void undoAfterPartWasPutBackByHand()
    {
        StateFixture fixture;
        const Findings f = find(fixture);
        AppState &state = fixture.state();
        QVERIFY(quickSweep(state));
        // Moves the cache back from the Trash by hand, then edits it. The undo must keep the
        // edited file rather than overwrite it.
        QVERIFY(QFile::rename(state.menuBarTrashed().value(f.cache), f.cache));
        fixture.home.writeText(f.cache, "edited since");
        QVERIFY(undo(state));
        QCOMPARE(fileText(f.cache), QByteArray("edited since"));
        QCOMPARE(fileText(f.log), QByteArray("log"));
        QVERIFY(state.history().first().restored);
        QVERIFY(state.restoreProblem().isEmpty());
    }

    // The log did not come back: something new stands at its place (kept),
    // or it was deleted from the Trash. Either way the entry is not marked
    // restored, keeps the pair, and the history tells why.
    void undoLeavesTheEntryOpen_data()
    {
        // placeTaken chooses between a new file at the log's old place and removing the trashed
        // copy. sentence is the restore problem expected for that case.
        QTest::addColumn<bool>("placeTaken");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("something new in the way") << true << "Something new is in the way of 1 item.";
        QTest::newRow("deleted from the Trash") << false << "1 item is no longer in the Trash.";
    }
    void undoLeavesTheEntryOpen()
    {
        QFETCH(bool, placeTaken);
        QFETCH(QString, sentence);
        StateFixture fixture;
        const Findings f = find(fixture);
        AppState &state = fixture.state();
        QVERIFY(quickSweep(state));
        // Read before the undo, because a successful put-back would drop the pair from the map.
        const QString trashedLog = state.menuBarTrashed().value(f.log);
        if (placeTaken)
            fixture.home.writeText(f.log, "new log");
        else
            QVERIFY(QFile::remove(trashedLog));
        QVERIFY(undo(state));
        // fileText gives "<missing>" for a path that is gone. In the first case both the new log
        // and the trashed copy stay; in the second both are gone.
        QCOMPARE(fileText(f.log), placeTaken ? QByteArray("new log") : QByteArray("<missing>"));
        QCOMPARE(fileText(trashedLog), placeTaken ? QByteArray("log") : QByteArray("<missing>"));
        QCOMPARE(fileText(f.cache), QByteArray("cache"));
        const HistoryEntry entry = state.history().first();
        QVERIFY(!entry.restored);
        // Only the log's pair stays in the entry. The cache came back, so its pair is dropped.
        QCOMPARE(entry.trashed, (QMap<QString, QString>{{f.log, trashedLog}}));
        QCOMPARE(state.restoreProblem().value(entry.id), sentence);
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::idle);
    }

    // After the Trash was emptied nothing can come back: the entry is left
    // as it is rather than claimed restored.
    void undoAfterTheTrashWasEmptied()
    {
        StateFixture fixture;
        find(fixture);
        AppState &state = fixture.state();
        QVERIFY(quickSweep(state));
        const HistoryEntry before = state.history().first();
        QVERIFY(QDir(fixture.removal->trashFilesFolder()).removeRecursively());
        QVERIFY(undo(state));
        // The entry must compare equal to the one taken before the undo. It is neither marked
        // restored nor trimmed.
        QCOMPARE(state.history().first(), before);
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        // putBackState is worked out after the undo, so QTRY polls for it.
        QTRY_COMPARE(state.historyRows().first().putBackState, QStringLiteral("trashEmptied"));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestMenuBarSweep)
#include "tst_menubarsweep.moc"
