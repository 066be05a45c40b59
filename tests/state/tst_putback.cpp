/*
 * Tests putting swept items back from the Trash through AppState. Most tests sweep three cache
 * files into the fixture's Trash with sweepThree, disturb the Trash or the original places, and
 * then call putBackAndWait on the entry. They check which files returned, which original-to-Trash
 * pairs stay in the entry, the problem sentence kept by entry id, and the state the history row
 * shows. Others cover a reused Trash name, a history written by hand, the menu bar sweep's undo,
 * ignored calls, the cap of ten entries and a stored history that does not decode.
 */
#include "platform/FileInfo.h"
#include "platform/FreedesktopTrash.h"
#include "statesupport/Gate.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/FoundTargets.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Three files swept to the fixture's Trash in one sweep.
struct Swept {
    // Original paths, in the order the files were written.
    QStringList paths;
    // The history entry recorded for the sweep. It stays default-constructed if the sweep did not
    // end in time.
    HistoryEntry entry;
};

// Writes three files in separate folders under Library/Caches and sweeps them as one trash item.
// When the sweep ends it takes history entry 0, the newest. On a timeout the entry stays empty,
// and the callers' size checks then fail.
Swept sweepThree(StateFixture &fixture)
{
    FixtureHome &home = fixture.home;
    Swept swept;
    swept.paths = {home.writeText(home.homePath("Library/Caches/a/one"), "one"),
                   home.writeText(home.homePath("Library/Caches/b/two"), "two"),
                   home.writeText(home.homePath("Library/Caches/c/three"), "three")};
    AppState &state = fixture.state();
    state.sweepSelected({trashItem("caches", swept.paths)}, std::nullopt);
    if (QTest::qWaitFor([&] { return !state.isSweeping(); }))
        swept.entry = state.history().value(0);
    return swept;
}


} // namespace

class TestPutBack : public QObject
{
    Q_OBJECT
private slots:
    void everythingComesBack()
    {
        StateFixture fixture;
        const Swept swept = sweepThree(fixture);
        // All three were moved, so the entry maps each original path to its Trash path.
        QCOMPARE(swept.entry.trashed.size(), 3);
        QVERIFY(QDir(fixture.home.homePath("Library/Caches")).removeRecursively());  // parents too
        AppState &state = fixture.state();
        // Scan stamps and a staged volume reading let the test see the put back clear the stamps
        // and reread free space.
        state.setAppsScannedAt(fixture.home.now());
        state.setStorageScannedAt(fixture.home.now());
        fixture.volume = StateFixture::volumeReading(500'000'000'000, 321);

        QVERIFY(putBackAndWait(state, swept.entry));
        QCOMPARE(fileText(swept.paths.at(0)), QByteArray("one"));
        QCOMPARE(fileText(swept.paths.at(2)), QByteArray("three"));
        const HistoryEntry after = state.history().first();
        QVERIFY(after.restored);
        QVERIFY(after.trashed.isEmpty());
        QVERIFY(state.restoreProblem().isEmpty());
        // A full put back drops both scan stamps, and free bytes now read the staged 321.
        QCOMPARE(state.appsScannedAt(), std::nullopt);
        QCOMPARE(state.storageScannedAt(), std::nullopt);
        QCOMPARE(state.disk().freeBytes, 321);
        QCOMPARE(rowOf(state, after).putBackState, QStringLiteral("restored"));
        // What was saved is the restored entry itself.
        QCOMPARE(fixture.savedHistory().first(), after);
    }

    // Nothing is put over something new; the pair stays for a later try.
    void aTakenPlaceKeepsItsNewContents()
    {
        StateFixture fixture;
        const Swept swept = sweepThree(fixture);
        // A new file now occupies the second original place.
        fixture.home.writeText(swept.paths.at(1), "new two");
        AppState &state = fixture.state();

        QVERIFY(putBackAndWait(state, swept.entry));
        QCOMPARE(fileText(swept.paths.at(1)), QByteArray("new two"));
        QCOMPARE(fileText(swept.paths.at(0)), QByteArray("one"));
        const HistoryEntry after = state.history().first();
        QVERIFY(!after.restored);
        // Only the blocked pair remains, and its Trash copy still holds the old text.
        QCOMPARE(after.trashed.keys(), QStringList{swept.paths.at(1)});
        QCOMPARE(fileText(after.trashed.first()), QByteArray("two"));
        QCOMPARE(state.restoreProblem().value(after.id), QStringLiteral("Something new is in the way of 1 item."));
        // The same sentences keyed by the id as text, for readers that take a variant map.
        QCOMPARE(state.restoreProblemMap().value(entryIdText(after.id)).toString(),
                 QStringLiteral("Something new is in the way of 1 item."));
        QCOMPARE(rowOf(state, after).problem, QStringLiteral("Something new is in the way of 1 item."));

        // Once the place is free again, the second try brings it back.
        QVERIFY(QFile::remove(swept.paths.at(1)));
        QVERIFY(putBackAndWait(state, after));
        QCOMPARE(fileText(swept.paths.at(1)), QByteArray("two"));
        QVERIFY(state.history().first().restored);
        QVERIFY(!state.restoreProblem().contains(after.id));
    }

    void aFailureAndATakenPlace()
    {
        StateFixture fixture;
        const Swept swept = sweepThree(fixture);
        fixture.home.writeText(swept.paths.at(0), "new one");
        // The third item is set to fail while the first place is taken. Both stay in the entry,
        // counted together in the one "couldn't be put back" sentence.
        fixture.removal->failFor({swept.entry.trashed.value(swept.paths.at(2))});
        AppState &state = fixture.state();
        QVERIFY(putBackAndWait(state, swept.entry));
        QCOMPARE(state.restoreProblem().value(swept.entry.id), QStringLiteral("2 items couldn\u2019t be put back."));
        QCOMPARE(state.history().first().trashed.size(), 2);
        QCOMPARE(fileText(swept.paths.at(1)), QByteArray("two"));
    }

    // One item deleted from the Trash meanwhile: the rest comes back, the
    // entry stays open with the missing one, and the sentence names it.
    void anItemDeletedFromTheTrashIsMissing()
    {
        StateFixture fixture;
        const Swept swept = sweepThree(fixture);
        // The second item's copy is deleted straight from the Trash.
        QVERIFY(QFile::remove(swept.entry.trashed.value(swept.paths.at(1))));
        AppState &state = fixture.state();
        QVERIFY(putBackAndWait(state, swept.entry));
        QCOMPARE(fileText(swept.paths.at(0)), QByteArray("one"));
        QCOMPARE(fileText(swept.paths.at(2)), QByteArray("three"));
        const HistoryEntry after = state.history().first();
        QVERIFY(!after.restored);
        QCOMPARE(after.trashed.keys(), QStringList{swept.paths.at(1)});
        QCOMPARE(state.restoreProblem().value(after.id), QStringLiteral("1 item is no longer in the Trash."));
        // The remaining pair's copy is gone, so the row reads trashEmptied.
        QTRY_COMPARE(rowOf(state, after).putBackState, QStringLiteral("trashEmptied"));
    }

    // Emptying the Trash changes no entry; the row reads as emptied.
    void afterTheTrashWasEmptied()
    {
        StateFixture fixture;
        const Swept swept = sweepThree(fixture);
        AppState &state = fixture.state();
        // Before the Trash is emptied, the row offers put back.
        QTRY_COMPARE(rowOf(state, swept.entry).putBackState, QStringLiteral("available"));
        QVERIFY(rowOf(state, swept.entry).canPutBack);
        QVERIFY(QDir(fixture.removal->trashFilesFolder()).removeRecursively());
        // A new volume reading is staged. The check below shows it is not read when nothing comes
        // back.
        fixture.volume = StateFixture::volumeReading(500'000'000'000, 999);

        QSignalSpy history(&state, &AppState::historyChanged);
        QVERIFY(putBackAndWait(state, swept.entry));
        QCOMPARE(history.size(), 1);  // told, so the row reads anew
        // The entry is unchanged and no problem sentence is set: an emptied Trash does not count
        // as a failure.
        QCOMPARE(state.history().first(), swept.entry);
        QVERIFY(state.restoreProblem().isEmpty());
        QVERIFY(state.disk().freeBytes != 999);
        QTRY_COMPARE(rowOf(state, swept.entry).putBackState, QStringLiteral("trashEmptied"));
        for (const QString &path : swept.paths)
            QVERIFY(!exists(path));
    }

    // The Trash gives a freed name to the next item: the older entry must
    // never bring that item to its own place.
    void aReusedTrashNameNeverRestoresTheWrongFile()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        AppState &state = fixture.state();
        const QString first = home.writeText(home.homePath("Projects/a/cache.db"), "first");
        state.sweepSelected({trashItem("first", {first})}, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        const HistoryEntry older = state.history().first();
        // Emptied by hand, .trashinfo and all.
        QVERIFY(QFile::remove(older.trashed.value(first)));
        // The fixture Trash's record for the item, named after its file with .trashinfo added.
        QVERIFY(QFile::remove(home.rootPath("Trash/info/" + fileName(older.trashed.value(first)) + ".trashinfo")));

        const QString second = home.writeText(home.homePath("Projects/b/cache.db"), "second");
        state.sweepSelected({trashItem("second", {second})}, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        // The second sweep is given the very Trash path the first item had.
        QCOMPARE(state.history().first().trashed.value(second), older.trashed.value(first));

        // The older entry still maps first to that path, which now holds the second file.
        const HistoryEntry olderNow = state.history().at(1);
        QCOMPARE(olderNow.trashed.keys(), QStringList{first});
        // The row reads as emptied and cannot be put back, even though a file sits at its Trash
        // path.
        QTRY_COMPARE(rowOf(state, olderNow).putBackState, QStringLiteral("trashEmptied"));
        QVERIFY(!rowOf(state, olderNow).canPutBack);
        QVERIFY(putBackAndWait(state, olderNow));
        // A forced put back moves nothing: first stays absent, and the second file stays in the
        // Trash with its own text.
        QVERIFY(!exists(first));
        QCOMPARE(fileText(state.history().first().trashed.value(second)), QByteArray("second"));
    }

    // A history edited by hand cannot steer put back: nothing leaves anything
    // but a real Trash, and a path holding NUL names nothing.
    void aCraftedHistoryMovesNothingElse()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        // A freedesktop Trash under the fixture home, so the pairs are checked against Trash
        // folders on disk.
        auto trash = std::make_shared<FreedesktopTrash>(home.homePath(QStringLiteral(".local/share")));
        fixture.removalService = trash;
        const QString mine = home.writeText(home.homePath(QStringLiteral("Documents/a.txt")), "mine");
        // One item is trashed directly, outside AppState, to give the entry one pair that is
        // genuine.
        const QString inTrash = trash->moveToTrash(testing::foundNow({mine})).trashed.value(mine);
        const QString bait = home.writeText(home.homePath(QStringLiteral("Downloads/files/payload")), "payload");
        const QString bait2 = home.writeText(home.homePath(QStringLiteral("Downloads/files/payload2")), "payload2");
        const QString agent = home.homePath(QStringLiteral("Library/LaunchAgents/evil.plist"));
        const QString cutShort = home.homePath(QStringLiteral("Library/LaunchAgents/evil2.plist"));
        // Each key is a place to restore to and each value is what would go there: a file outside
        // the Trash aimed at LaunchAgents, the genuine pair, and another outside file aimed at a
        // path cut by a NUL.
        HistoryEntry crafted{QUuid::createUuid(), home.now(), QStringLiteral("3 items"),
                             {{agent, bait}, {mine, inTrash}, {cutShort + QChar(0) + QStringLiteral(".ignored"), bait2}},
                             false};
        // Stored as the saved setting, so AppState loads it when state() is first read.
        fixture.writeSettings({{QStringLiteral("sweepHistory"), encodeHistory({crafted})}});
        AppState &state = fixture.state();
        QCOMPARE(state.history().first().trashed.size(), 3);

        QVERIFY(putBackAndWait(state, state.history().first()));
        // Neither bait file moved, and neither target path was made.
        QCOMPARE(fileText(bait), QByteArray("payload"));
        QVERIFY(!exists(agent));
        QVERIFY(!exists(cutShort));
        QCOMPARE(fileText(bait2), QByteArray("payload2"));
        // The genuine pair came back. The two other pairs stay, one counted as not put back and
        // one as no longer in the Trash.
        QCOMPARE(fileText(mine), QByteArray("mine"));
        const HistoryEntry after = state.history().first();
        QVERIFY(!after.restored);
        QCOMPARE(after.trashed.size(), 2);
        QCOMPARE(state.restoreProblem().value(after.id),
                 QStringLiteral("1 item couldn\u2019t be put back. 1 item is no longer in the Trash."));
    }

    void putBackOfTheQuickSweepClearsItsUndo()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        AppState &state = fixture.state();
        // One crumb item, swept through the menu bar path.
        state.setCrumbItems({trashItem("caches", {home.writeText(home.homePath("Library/Caches/x"), "x")})});
        state.menuBarSweep();
        QTRY_COMPARE(state.menuBarPhase(), MenuBarPhase::done);
        QVERIFY(!state.menuBarTrashed().isEmpty());
        // Putting back the newest entry, which is the menu bar sweep's, empties its undo list and
        // returns the phase to idle; the swept MB figure stays.
        QVERIFY(putBackAndWait(state, state.history().first()));
        QVERIFY(state.menuBarTrashed().isEmpty());
        QCOMPARE(state.menuBarPhase(), MenuBarPhase::idle);
        QVERIFY(state.menuBarSweptMB() > 0);
    }

    void unknownEntriesAndSecondCallsDoNothing()
    {
        StateFixture fixture;
        const Swept swept = sweepThree(fixture);
        auto gate = std::make_shared<Gate>();
        // Every item's put back waits on the gate, so the first call keeps running while the later
        // calls arrive.
        fixture.removal->setBeforeEach([gate](const QString &) { gate->wait(std::stop_token()); });
        AppState &state = fixture.state();
        QSignalSpy done(&state, &AppState::putBackFinished);
        // An unknown id and text that is not an id are both ignored.
        state.putBack(entryIdText(QUuid::createUuid()));
        state.putBack(QStringLiteral("not an id"));
        state.putBack(entryIdText(swept.entry.id));
        QVERIFY(rowOf(state, swept.entry).isPuttingBack);
        QVERIFY(!rowOf(state, swept.entry).canPutBack);
        // A second call for the entry that is already running is ignored too.
        state.putBack(swept.entry);
        gate->open();
        QTRY_COMPARE(done.size(), 1);
        // A short wait shows that no second finish signal arrives.
        QTest::qWait(50);
        QCOMPARE(done.size(), 1);
        // Three calls to the removal service: one for each item of the single put back that ran.
        QCOMPARE(fixture.removal->putBackCalls().size(), 3);
        QVERIFY(!rowOf(state, state.history().first()).isPuttingBack);
    }

    void elevenSweepsKeepTen()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        for (int i = 0; i < 11; ++i)
            state.historyEntries(QString::number(i), {});
        // Eleven added and ten kept: summary "0" is dropped, and "10" comes first.
        QCOMPARE(state.history().size(), 10);
        QCOMPARE(state.history().first().summary, QStringLiteral("10"));
        QCOMPARE(fixture.savedHistory(), state.history());
        QCOMPARE(state.historyRowList().size(), 10);
        // An entry with nothing in the Trash reads as deletedRightAway.
        QCOMPARE(state.historyRowList().first().value<HistoryRow>().putBackState, QStringLiteral("deletedRightAway"));
    }

    // A stored history that does not decode reads empty, and the app goes on.
    void anUndecodableHistoryReadsEmpty()
    {
        StateFixture fixture;
        // Shaped like an entry but does not decode as one; the whole stored history then reads
        // empty.
        const QByteArray broken = R"([{"id":"6F1E2D3C-4B5A-4987-8C6D-5E4F3A2B1C0D","date":1,"summary":"s","trashed":{}}])";
        fixture.writeSettings({{"sweepHistory", broken}, {"alwaysUseTrash", true}});
        AppState &state = fixture.state();
        QVERIFY(state.history().isEmpty());
        QVERIFY(state.historyRows().isEmpty());
        const QString path = fixture.home.writeText(fixture.home.homePath("Library/Caches/x"), "x");
        state.sweepSelected({trashItem("x", {path})}, std::nullopt);
        QTRY_VERIFY(!state.isSweeping());
        QCOMPARE(state.history().size(), 1);
        // After the restart, only the new entry loads, so the undecodable data was replaced when
        // the new sweep was saved.
        fixture.restart();
        QCOMPARE(fixture.state().history().size(), 1);
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPutBack)
#include "tst_putback.moc"
