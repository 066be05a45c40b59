/*
 * Checks the rules that turn a removal's measured facts into freed bytes, removed and failed
 * items, pruned lists, user-facing sentences, put-back tallies, history entries, ignored-folder
 * lists and the delay until the next day. The helpers in the anonymous namespace build the inputs:
 * cleanup items with trash or command actions, per-part facts, per-place figures and history
 * entries. Each `_data` slot fills columns that the matching slot fetches row by row with QFETCH.
 * The slot passes those values to functions such as tallySweep, freedPerPlace, pruneItems or
 * tallyPutBack and compares the results with the expected columns. Each history entry gets a fresh
 * UUID, so ids are compared only within one test.
 */
#include "model/Results.h"
#include "state/DayChange.h"
#include "state/FreedSpace.h"
#include "state/HistoryRows.h"
#include "state/HistoryRules.h"
#include "state/IgnoreRules.h"
#include "state/SweepTally.h"

#include <QTest>

using namespace tidwick;

namespace {

// Builds an item whose trash action has one part per size, each at a path made from the id and the
// part's index. For example, item("a", {100, 200}) gives "/h/a/0" of 100 bytes and "/h/a/1" of 200
// bytes, and the item's bytes are 300.
CleanupItem item(const QString &id, const QList<qint64> &partSizes)
{
    QList<CleanupPart> parts;
    for (qsizetype i = 0; i < partSizes.size(); ++i)
        parts.append({QStringLiteral("/h/%1/%2").arg(id).arg(i), partSizes.at(i)});
    CleanupItem i;
    i.id = id;
    i.name = id;
    i.action = CleanupAction::trash(parts);
    // Bytes come from the parts, so the item's total agrees with its parts. sweepCountsWhatItFreed
    // relies on that agreement when it checks a partly removed item.
    i.bytes = i.action.partsBytes();
    return i;
}

// A command item carries its bytes directly and has no parts. The sweep tests judge it by the
// status in the third field of its ItemFacts, not by per-part facts.
CleanupItem command(const QString &id, qint64 bytes)
{
    CleanupItem i;
    i.id = id;
    i.bytes = bytes;
    i.action = CleanupAction::command(QStringLiteral("/bin/tool"), {});
    return i;
}

// Each part's presence before and after, what its removal freed, and what
// was measured of it after.
ItemFacts parts(const QList<bool> &before, const QList<bool> &after, const QList<qint64> &bytesFreed,
                const QList<std::optional<qint64>> &bytesLeft = {})
{
    // Leaves the third field empty for trash items. The command rows set it instead: 0 when the
    // command is done, 3 when it failed, and empty when it is missing.
    return ItemFacts{before, after, std::nullopt, bytesFreed, bytesLeft};
}

// One place of a removal, measured for itself.
PlaceFigures place(qint64 before, qint64 linkedBefore, bool moved, std::optional<qint64> after,
                   qint64 linkedAfter = 0)
{
    // presentBefore and counted always start true, and rows switch them off by hand. presentAfter
    // and measuredAfter both follow whether `after` holds a value, and bytesAfter falls back to 0
    // when the place is gone.
    PlaceFigures figures;
    figures.presentBefore = true;
    figures.counted = true;
    figures.bytesBefore = before;
    figures.linkedBefore = linkedBefore;
    figures.moved = moved;
    figures.presentAfter = after.has_value();
    figures.measuredAfter = after.has_value();
    figures.bytesAfter = after.value_or(0);
    figures.linkedAfter = linkedAfter;
    return figures;
}

// Uses a fixed UTC time, so historyRows's date text is predictable against the fixed `now` used
// there. Each call draws a new UUID, so entries with equal summaries still differ by id.
HistoryEntry entry(const QString &summary, const QMap<QString, QString> &trashed, bool restored = false)
{
    HistoryEntry e;
    e.id = QUuid::createUuid();
    e.date = QDateTime(QDate(2026, 6, 15), QTime(9, 0), Qt::UTC);
    e.summary = summary;
    e.trashed = trashed;
    e.restored = restored;
    return e;
}

using Pairs = QMap<QString, QString>;

} // namespace

// Registers these types with Qt's meta-type system so that they can serve as addColumn types and
// be read back with QFETCH.
Q_DECLARE_METATYPE(QList<tidwick::CleanupItem>)
Q_DECLARE_METATYPE(QList<tidwick::ItemFacts>)
Q_DECLARE_METATYPE(tidwick::PlaceFigures)
Q_DECLARE_METATYPE(tidwick::ItemFacts)
Q_DECLARE_METATYPE(QList<tidwick::PutBackResult>)
Q_DECLARE_METATYPE(QList<bool>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestRemovalRules : public QObject
{
    Q_OBJECT
private slots:
    // Only what each part's removal took counts as freed, whatever the scan
    // measured: all a part held when it went, what it lost when it stayed.
    void sweepCountsWhatItFreed_data()
    {
        QTest::addColumn<QList<CleanupItem>>("items");
        QTest::addColumn<QList<ItemFacts>>("facts");
        QTest::addColumn<qint64>("freed");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<int>("failed");
        QTest::addColumn<qint64>("leftBytes");  // of the first item, when it stays
        QTest::addColumn<bool>("onlyIntoTrash");

        // Item a has parts of 100 and 200 bytes and item b has one part of 50, so the scan
        // measured 350 in all.
        const QList<CleanupItem> two{item("a", {100, 200}), item("b", {50})};
        // Every part was present, is absent after, and freed its full size: 100 + 200 + 50 = 350.
        // Both items count as removed, and because the test maps every part to a Trash path,
        // everything freed went into the Trash.
        QTest::newRow("everything went") << two << QList<ItemFacts>{parts({1, 1}, {0, 0}, {100, 200}), parts({1}, {0}, {50})}
                                         << qint64(350) << QStringList{"a", "b"} << 0 << qint64(0) << true;
        // What is at its path now may not be what the scan found: a part
        // that lost nothing keeps the scan's figure.
        QTest::newRow("one part stayed")
            << two << QList<ItemFacts>{parts({1, 1}, {1, 0}, {0, 200}, {qint64(999), std::nullopt}), parts({1}, {0}, {50})}
            << qint64(250) << QStringList{"b"} << 1 << qint64(100) << true;
        // A's first part stayed but lost 70 bytes, and 30 bytes were measured after. Its second
        // part freed 200, and b lost nothing. Freed is 270 and neither item is whole, so there are
        // two failures. A's remaining size becomes the measured 30, unlike the row above, where a
        // part that lost nothing keeps its scan figure.
        QTest::newRow("a folder deleted in part")
            << two << QList<ItemFacts>{parts({1, 1}, {1, 0}, {70, 200}, {qint64(30), std::nullopt}), parts({1}, {1}, {0})}
            << qint64(270) << QStringList{} << 2 << qint64(30) << true;
        // A's parts were absent before the sweep, so only b's 50 bytes count as freed. A still
        // counts as removed, because nothing of it is left.
        QTest::newRow("already gone frees nothing")
            << two << QList<ItemFacts>{parts({0, 0}, {0, 0}, {0, 0}), parts({1}, {0}, {50})} << qint64(50)
            << QStringList{"a", "b"} << 0 << qint64(0) << true;
        // No part changed, so nothing is freed and both items fail. A keeps its full 300 bytes.
        // The "only into Trash" flag is false because nothing was freed at all.
        QTest::newRow("nothing went") << two << QList<ItemFacts>{parts({1, 1}, {1, 1}, {0, 0}), parts({1}, {1}, {0})}
                                      << qint64(0) << QStringList{} << 2 << qint64(300) << false;
        // A part that went with another (a repeat of it, or inside it) holds no bytes of its own.
        QTest::newRow("gone with another part")
            << two << QList<ItemFacts>{parts({1, 1}, {0, 0}, {100, 0}), parts({1}, {0}, {50})} << qint64(150)
            << QStringList{"a", "b"} << 0 << qint64(0) << true;
        // An item with no parts counts as removed with 0 bytes freed. The flag stays false because
        // nothing reached the Trash.
        QTest::newRow("no parts at all") << QList<CleanupItem>{item("e", {})} << QList<ItemFacts>{parts({}, {}, {})}
                                         << qint64(0) << QStringList{"e"} << 0 << qint64(0) << false;
        // A part the scan measured through a link went as the link alone.
        QTest::newRow("a link frees its own size")
            << QList<CleanupItem>{item("l", {5'000'000})} << QList<ItemFacts>{parts({1}, {0}, {4096})}
            << qint64(4096) << QStringList{"l"} << 0 << qint64(0) << true;
        // A's first part freed 700 bytes although the scan saw 100, so freed is 700 + 200 = 900. B
        // stayed, so only a is removed and one item fails.
        QTest::newRow("a part that grew frees what it held")
            << two << QList<ItemFacts>{parts({1, 1}, {0, 0}, {700, 200}), parts({1}, {1}, {0})} << qint64(900)
            << QStringList{"a"} << 1 << qint64(0) << true;
        // A command with status 0 counts as removed and adds its own 900 bytes to b's 50, giving
        // 950. With a command among the freed bytes, the "only into Trash" flag is false.
        QTest::newRow("command done") << QList<CleanupItem>{command("c", 900), item("b", {50})}
                                      << QList<ItemFacts>{{{}, {}, 0, {}, {}}, parts({1}, {0}, {50})} << qint64(950)
                                      << QStringList{"b", "c"} << 0 << qint64(0) << false;
        // A nonzero status (3) and a missing status both count as failures, and nothing is freed.
        // The leftBytes value of 900 is not compared, because the check below runs only for trash
        // items.
        QTest::newRow("command failed or missing")
            << QList<CleanupItem>{command("c", 900), command("d", 10)}
            << QList<ItemFacts>{{{}, {}, 3, {}, {}}, {{}, {}, std::nullopt, {}, {}}} << qint64(0) << QStringList{} << 2
            << qint64(900) << false;
    }
    void sweepCountsWhatItFreed()
    {
        QFETCH(QList<CleanupItem>, items);
        QFETCH(QList<ItemFacts>, facts);
        QFETCH(qint64, freed);
        QFETCH(QStringList, removed);
        QFETCH(int, failed);
        QFETCH(qint64, leftBytes);
        QFETCH(bool, onlyIntoTrash);
        // Maps every part path to a Trash path under its item's id, so each part that went reads
        // as moved into the Trash.
        QMap<QString, QString> trashed;
        for (const CleanupItem &i : items)
            for (const CleanupPart &p : i.action.parts)
                trashed.insert(p.url, QStringLiteral("/t/files/") + i.id);
        // The fourth argument says whether the sweep used the Trash. deletedPartsAreNotInTheTrash
        // shows that passing false leaves usedTrash unset.
        const SweepTally tally = tallySweep(items, facts, trashed, true);
        QCOMPARE(tally.outcome.freedBytes, freed);
        // The removed ids are sorted before the comparison, so the test does not depend on the
        // order tallySweep returns them in.
        QStringList ids(tally.outcome.removedIDs.begin(), tally.outcome.removedIDs.end());
        ids.sort();
        QCOMPARE(ids, removed);
        QCOMPARE(tally.outcome.failedCount, failed);
        QCOMPARE(tally.outcome.freedOnlyIntoTrash, onlyIntoTrash);
        // Runs only when the first item stays with bytes and is a trash item. The updated copy
        // must keep the item's name, and its bytes must equal the sum of its remaining parts.
        if (leftBytes && items.first().action.isTrash()) {
            const CleanupItem rest = tally.updatedItems.value(items.first().id);
            QCOMPARE(rest.bytes, leftBytes);
            QCOMPARE(rest.action.partsBytes(), leftBytes);
            QCOMPARE(rest.name, items.first().name);
        }
    }

    // A freed part the removal did not move was deleted: not "in the Trash".
    void deletedPartsAreNotInTheTrash()
    {
        const QList<CleanupItem> items{item("a", {100})};
        const QList<ItemFacts> facts{parts({1}, {0}, {100})};
        // The Trash was used but the part has no Trash pair, so its 100 freed bytes count as
        // deleted rather than moved into the Trash.
        QVERIFY(!tallySweep(items, facts, {}, true).outcome.freedOnlyIntoTrash);
        // Without the Trash the 100 bytes still count as freed, but neither usedTrash nor the
        // "only into Trash" flag is set.
        const SweepOutcome deleted = tallySweep(items, facts, {}, false).outcome;
        QVERIFY(!deleted.usedTrash && !deleted.freedOnlyIntoTrash);
        QCOMPARE(deleted.freedBytes, 100);
        // One folder under two paths (a link on the way): the other path
        // went with it into the Trash and freed nothing of its own.
        const QList<CleanupItem> twoPaths{item("s", {100}), item("t", {100})};
        // Only "/h/s/0" has a Trash pair. T's part went as well but freed 0, so all 100 freed
        // bytes went into the Trash and the flag holds.
        const SweepOutcome moved =
            tallySweep(twoPaths, {parts({1}, {0}, {100}), parts({1}, {0}, {0})}, {{"/h/s/0", "/t/files/0"}}, true).outcome;
        QVERIFY(moved.freedOnlyIntoTrash);
        QCOMPARE(moved.freedBytes, 100);
    }

    // What each place of a removal freed, from its figures before and after.
    void eachPlaceFreesWhatLeft_data()
    {
        QTest::addColumn<PlaceFigures>("figures");
        QTest::addColumn<bool>("usedTrash");
        QTest::addColumn<qint64>("linkedFreed");  // its share of the files with several links that left
        QTest::addColumn<qint64>("freed");
        // An empty optional, which place() turns into a place that is absent and unmeasured after
        // the removal.
        const std::optional<qint64> gone;
        // The place held 10,000 bytes and is gone after a deletion, so all 10,000 count as freed.
        QTest::newRow("deleted whole") << place(10'000, 0, false, gone) << false << qint64(0) << qint64(10'000);
        // 10,000 bytes before and 3,000 after leaves 10,000 − 3,000 = 7,000 freed.
        QTest::newRow("deleted in part") << place(10'000, 0, false, 3'000) << false << qint64(0) << qint64(7'000);
        // 12,000 after is more than 10,000 before. Freed is 0 rather than a negative number.
        QTest::newRow("grew while nothing went") << place(10'000, 0, false, 12'000) << false << qint64(0) << qint64(0);
        // A place moved to the Trash frees everything it held before, 10,000 bytes.
        QTest::newRow("moved to the Trash") << place(10'000, 0, true, gone) << true << qint64(0) << qint64(10'000);
        // A moved place still counts its full 10,000 bytes. The 500 bytes found at its path
        // afterwards are not subtracted.
        QTest::newRow("moved, something new in its place")
            << place(10'000, 0, true, 500) << true << qint64(0) << qint64(10'000);
        // The Trash was used but did not move this place. It frees nothing, even though its size
        // is unchanged.
        QTest::newRow("left in place by the Trash") << place(10'000, 0, false, 10'000) << true << qint64(0) << qint64(0);
        // Another program took from it while its move failed: not Tidwick's doing.
        QTest::newRow("shrank while the Trash left it") << place(10'000, 0, false, 9'600) << true << qint64(0)
                                                        << qint64(0);
        // The Trash deletes nothing: whatever made it vanish, the removal did not.
        QTest::newRow("vanished, not moved") << place(10'000, 0, false, gone) << true << qint64(0) << qint64(0);
        // 4,000 of the 10,000 bytes are in files with several links. With no share of those files
        // passed in as freed, the place counts only the other 6,000.
        QTest::newRow("hard-linked files count apart")
            << place(10'000, 4'000, false, gone) << false << qint64(0) << qint64(6'000);
        // The same place with its 4,000-byte share of linked files that left passed in: 6,000 +
        // 4,000 = 10,000.
        QTest::newRow("and add where they left") << place(10'000, 4'000, false, gone) << false << qint64(4'000)
                                                 << qint64(10'000);
        // Before, the unlinked bytes were 10,000 − 4,000 = 6,000. After, all 4,000 remaining bytes
        // are linked, so unlinked bytes fell from 6,000 to 0 and 6,000 count as freed.
        QTest::newRow("a linked file left in part, its link stays")
            << place(10'000, 4'000, false, 4'000, 4'000) << false << qint64(0) << qint64(6'000);
        // The unlinked bytes are 6,000 both before and after, so nothing counts as freed.
        QTest::newRow("another link to a file is all that went")
            << place(10'000, 4'000, false, 10'000, 4'000) << false << qint64(0) << qint64(0);
        // counted false marks the place as a repeat or as lying inside another place. It frees
        // nothing even though it is gone.
        PlaceFigures repeat = place(10'000, 0, false, gone);
        repeat.counted = false;
        QTest::newRow("a repeat, or inside another place") << repeat << false << qint64(0) << qint64(0);
        // A place that was absent before the removal frees 0, whatever its figures.
        PlaceFigures missing = place(0, 0, false, gone);
        missing.presentBefore = false;
        QTest::newRow("gone already") << missing << false << qint64(0) << qint64(0);
    }
    void eachPlaceFreesWhatLeft()
    {
        QFETCH(PlaceFigures, figures);
        QFETCH(bool, usedTrash);
        QFETCH(qint64, linkedFreed);
        QFETCH(qint64, freed);
        // The linked-freed list has one entry for two identical places, and only the first place's
        // result includes it. In the "and add where they left" row the results are 10,000 and
        // 6,000.
        const QList<qint64> result = freedPerPlace({figures, figures}, {linkedFreed}, usedTrash);
        QCOMPARE(result, (QList<qint64>{freed, freed - linkedFreed}));
    }

    // Nor does a file with several links that another program deleted from
    // a place the Trash left alone.
    void aPlaceTheTrashLeftFreesNoLinkedFile()
    {
        // The unlinked 6,000 bytes are unchanged and the 4,000 linked bytes are gone. With the
        // Trash used and the place not moved, that share is not counted and the result is 0.
        // Without the Trash, the same figures free 4,000.
        const QList<qint64> freed = freedPerPlace({place(10'000, 4'000, false, 6'000, 0)}, {4'000}, true);
        QCOMPARE(freed, QList<qint64>{0});
        QCOMPARE(freedPerPlace({place(10'000, 4'000, false, 6'000, 0)}, {4'000}, false), QList<qint64>{4'000});
    }

    // A part that reached the Trash left its item, whatever stands at its
    // place now; the sentence says what happened to it: something new made
    // there since, or the removal's own warning about it.
    void whatWentToTheTrashIsTold_data()
    {
        QTest::addColumn<ItemFacts>("facts");  // of the one part of item "a"
        QTest::addColumn<bool>("warned");      // the removal warned about that part
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<int>("failed");
        QTest::addColumn<qint64>("freed");
        QTest::addColumn<std::optional<QString>>("sentence");
        // The warning text a removal produces for this part. The test expects it verbatim as the
        // problem sentence and inserts the same text into `warnings` below.
        const QString stuck = QStringLiteral("\u201C0\u201D went to the Trash with a file system mounted inside it and "
                                             "couldn\u2019t be moved back. Put it back before emptying the Trash.");
        // Builds the facts of one part that was present before, with its presence after as given,
        // 1,000 bytes freed and moved set to true.
        const auto moved = [](bool after) {
            ItemFacts facts = parts({1}, {after}, {1'000});
            facts.moved = {true};
            return facts;
        };
        // Moved, with nothing at its place afterwards: a is removed, 1,000 bytes are freed, and
        // there is no problem sentence.
        QTest::newRow("its place empty") << moved(false) << false << QStringList{"a"} << 0 << qint64(1'000)
                                         << std::optional<QString>();
        // Something stands at the place after the move. A still counts as removed and freed, and
        // the sentence reports the new thing.
        QTest::newRow("something new at its place")
            << moved(true) << false << QStringList{"a"} << 0 << qint64(1'000)
            << std::optional(QStringLiteral("1 item went to the Trash, but something new has been made in its place "
                                            "since."));
        // A warning takes the place of the "something new" sentence, even though the place is
        // taken.
        QTest::newRow("stuck in the Trash, its place taken")
            << moved(true) << true << QStringList{"a"} << 0 << qint64(1'000) << std::optional(stuck);
        // The warning is told even when the place is free.
        QTest::newRow("stuck in the Trash, its place free")
            << moved(false) << true << QStringList{"a"} << 0 << qint64(1'000) << std::optional(stuck);
        // The part never moved and is still present, so a fails with nothing freed, and the
        // "Nothing could be removed" sentence applies.
        QTest::newRow("never moved") << parts({1}, {1}, {0}) << false << QStringList{} << 1 << qint64(0)
                                     << std::optional(QStringLiteral("Nothing could be removed. It may be in use, or "
                                                                     "macOS may not allow it."));
    }
    void whatWentToTheTrashIsTold()
    {
        QFETCH(ItemFacts, facts);
        QFETCH(bool, warned);
        QFETCH(QStringList, removed);
        QFETCH(int, failed);
        QFETCH(qint64, freed);
        QFETCH(std::optional<QString>, sentence);
        const CleanupItem a = item("a", {1'000});
        const QString part = a.action.parts.first().url;
        QMap<QString, QString> trashed;
        // Adds a Trash pair only when the part is marked moved. value(0) gives false when `moved`
        // is empty, as in the "never moved" row.
        if (facts.moved.value(0))
            trashed.insert(part, QStringLiteral("/t/files/0"));
        QMap<QString, QString> warnings;
        if (warned)
            warnings.insert(part, QStringLiteral("\u201C0\u201D went to the Trash with a file system mounted inside it "
                                                 "and couldn\u2019t be moved back. Put it back before emptying the "
                                                 "Trash."));
        // The fifth argument maps a part's path to the warning the removal gave for it.
        const SweepTally tally = tallySweep({a}, {facts}, trashed, true, warnings);
        QStringList ids(tally.outcome.removedIDs.begin(), tally.outcome.removedIDs.end());
        QCOMPARE(ids, removed);
        QCOMPARE(tally.outcome.failedCount, failed);
        QCOMPARE(tally.outcome.freedBytes, freed);
        QCOMPARE(sweepProblemSentence(tally.outcome), sentence);
        // Whatever else is said, the warning is said too, and before the unsaved history.
        SweepOutcome more = tally.outcome;
        // Forces failures and unsaved history onto the outcome. The warning must still appear,
        // followed directly by a space and the unsaved-history sentence.
        more.failedCount = 2;
        more.historyUnsaved = true;
        const QString told = sweepProblemSentence(more).value_or(QString());
        // Runs zero times for rows without a warning, so those rows check nothing here.
        for (const QString &warning : std::as_const(warnings))
            QVERIFY(told.contains(warning + QLatin1Char(' ') + historyUnsavedSentence()));
    }

    void pruningKeepsOrderAndDropsEmptySections()
    {
        // Item a is removed, and b is replaced by its updated one-part version. The result keeps
        // the original order: b (now with one part), then c.
        const QList<CleanupItem> list{item("a", {1}), item("b", {2}), item("c", {3})};
        QMap<QString, CleanupItem> updated{{"b", item("b", {1})}};
        const QList<CleanupItem> pruned = pruneItems(list, {"a"}, updated);
        QCOMPARE(pruned.size(), 2);
        QCOMPARE(pruned.at(0).action.parts.size(), 1);
        QCOMPARE(pruned.at(1).id, QStringLiteral("c"));
        // Section x holds only a, so it is left empty and dropped. Section y keeps its item and
        // its subtitle "t".
        const QList<DevSection> sections{{"x", "X", "hammer", "s", {item("a", {1})}},
                                         {"y", "Y", "shippingbox", "t", {item("c", {1})}}};
        const QList<DevSection> kept = pruneSections(sections, {"a"}, {});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().id, QStringLiteral("y"));
        QCOMPARE(kept.first().subtitle, QStringLiteral("t"));
    }

    // What a sweep took leaves every other item that listed it: by the place
    // it was at (or one it was inside), or by the object where a place is
    // unknown; a hard link elsewhere to a file that went is still there.
    void whatWentLeavesOtherItems_data()
    {
        QTest::addColumn<CleanupPart>("went");
        QTest::addColumn<CleanupPart>("listed");  // a part of another item, beside one that stays
        QTest::addColumn<bool>("leaves");
        // The fourth field holds the place a part actually lies at, which can differ from the path
        // written in the first field. The rows below vary that place and the FileIdentity.
        const CleanupPart cache{"/h/C/com.x", 50, FileIdentity{1, 7}, "/h/C/com.x"};
        // The same path, place and identity: the listed part leaves.
        QTest::newRow("the same place") << cache << CleanupPart{"/h/C/com.x", 50, FileIdentity{1, 7}, "/h/C/com.x"} << true;
        // A different written path that resolves to the same place with the same identity, so the
        // listed part leaves.
        QTest::newRow("one folder by another path")
            << cache << CleanupPart{"/h/S/lnk/com.x", 50, FileIdentity{1, 7}, "/h/C/com.x"} << true;
        // Its place lies under the place that went, so it leaves even though its identity differs.
        QTest::newRow("inside the folder that went")
            << cache << CleanupPart{"/h/S/lnk/com.x/db", 9, FileIdentity{1, 8}, "/h/C/com.x/db"} << true;
        // With no place known, the matching identity alone decides that the part leaves.
        QTest::newRow("the same object, its place unknown")
            << cache << CleanupPart{"/h/S/lnk/com.x", 50, FileIdentity{1, 7}, {}} << true;
        // The written path sits under the path that went, but its place and identity differ, so it
        // stays. Matching goes by place, not by the text of the path.
        QTest::newRow("written alike, elsewhere in fact")
            << cache << CleanupPart{"/h/C/com.x/db", 9, FileIdentity{1, 9}, "/data/db"} << false;
        // The identity matches but the places differ, so the part stays. A matching identity
        // decides only when the place is unknown.
        QTest::newRow("a hard link elsewhere")
            << CleanupPart{"/h/a/f", 10, FileIdentity{1, 5}, "/h/a/f"}
            << CleanupPart{"/h/b/f", 10, FileIdentity{1, 5}, "/h/b/f"} << false;
        // "/h/C/com.xy" begins with the same characters as "/h/C/com.x" but is not inside it, so
        // the part stays.
        QTest::newRow("a name beside it") << cache << CleanupPart{"/h/C/com.xy", 5, FileIdentity{1, 6}, "/h/C/com.xy"}
                                          << false;
    }
    void whatWentLeavesOtherItems()
    {
        QFETCH(CleanupPart, went);
        QFETCH(CleanupPart, listed);
        QFETCH(bool, leaves);
        // Swept holds only the part that went. Other holds the listed part beside one that stays,
        // and `only` holds the listed part alone.
        CleanupItem swept = item("swept", {});
        swept.action = CleanupAction::trash({went});
        const CleanupPart stays{"/h/other", 30, FileIdentity{1, 99}, "/h/other"};
        CleanupItem other = item("other", {});
        other.action = CleanupAction::trash({listed, stays});
        other.bytes = other.action.partsBytes() + 4;  // a size beyond its parts stays with it
        CleanupItem only = item("only", {});
        only.action = CleanupAction::trash({listed});
        only.bytes = listed.bytes;

        // Built from the swept items, the ids removed whole, and a map of partly removed items;
        // here that map is empty.
        const GoneParts gone({swept}, {"swept"}, {});
        const QList<CleanupItem> pruned = pruneItems({swept, other, only}, {"swept"}, {}, gone);
        // When the listed part leaves, `only` is dropped as empty and `other` keeps just `stays`,
        // with bytes of 30 + 4 = 34. Otherwise both items come back unchanged.
        QCOMPARE(pruned.size(), leaves ? 1 : 2);
        QCOMPARE(pruned.first().action.parts, leaves ? QList<CleanupPart>{stays} : other.action.parts);
        QCOMPARE(pruned.first().bytes, leaves ? stays.bytes + 4 : other.bytes);
        // A section holding only `only` is dropped exactly when the listed part leaves.
        const QList<DevSection> sections = pruneSections({{"x", "X", "hammer", "s", {only}}}, {"swept"}, {}, gone);
        QCOMPARE(sections.isEmpty(), leaves);
    }

    // A partly removed item's lost parts went too; what it kept did not.
    void partsAPartlyRemovedItemLost()
    {
        // Swept has parts of 10 and 20 bytes, and its updated copy `left` keeps only the second.
        CleanupItem swept = item("swept", {10, 20});
        CleanupItem left = swept;
        left.action = CleanupAction::trash({swept.action.parts.at(1)});
        // No id is removed whole, yet the updated copy tells GoneParts that the first part went
        // while the second remains.
        const GoneParts gone({swept}, {}, {{"swept", left}});
        QVERIFY(gone.holds(swept.action.parts.at(0)));
        QVERIFY(!gone.holds(swept.action.parts.at(1)));
        // A command item has no parts, so GoneParts stays empty even when the command is removed.
        QVERIFY(GoneParts({command("tool", 5)}, {"tool"}, {}).isEmpty());
    }

    void sweepSentences_data()
    {
        QTest::addColumn<std::optional<QString>>("label");
        QTest::addColumn<int>("removed");
        QTest::addColumn<qint64>("freed");
        QTest::addColumn<QString>("summary");
        // A label, when given, replaces the item count. 1,234,000,000 bytes reads as 1.2 GB.
        QTest::newRow("developer") << std::optional<QString>("Developer sweep") << 4 << qint64(1'234'000'000)
                                   << "Developer sweep \u00B7 1.2 GB";
        // 12,400,000 bytes reads as 12 MB, and 512,000 as 512 KB, so the units step by 1,000.
        QTest::newRow("several") << std::optional<QString>() << 3 << qint64(12'400'000) << "3 items \u00B7 12 MB";
        QTest::newRow("one") << std::optional<QString>() << 1 << qint64(512'000) << "1 item \u00B7 512 KB";
        // With no item removed whole, the summary still reads "1 item".
        QTest::newRow("none fully removed") << std::optional<QString>() << 0 << qint64(2'000'000)
                                            << "1 item \u00B7 2 MB";
    }
    void sweepSentences()
    {
        QFETCH(std::optional<QString>, label);
        QFETCH(int, removed);
        QFETCH(qint64, freed);
        QFETCH(QString, summary);
        QCOMPARE(sweepSummary(label, removed, freed), summary);
    }

    void sweepProblems_data()
    {
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("removed");
        QTest::addColumn<qint64>("freed");
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::addColumn<std::optional<QString>>("sentence");
        const std::optional<QString> none;
        const std::optional<QString> mounted(
            QStringLiteral("\u201Cb\u201D couldn\u2019t be removed. A file system is mounted inside it, so it was left alone."));
        const qint64 some = 10'000'000;
        // With no failures there is no sentence.
        QTest::newRow("no failure") << 0 << 3 << some << none << none;
        QTest::newRow("one of several") << 1 << 2 << some << none << std::optional<QString>("1 item couldn\u2019t be removed. They may be in use.");
        QTest::newRow("two of several") << 2 << 1 << some << none << std::optional<QString>("2 items couldn\u2019t be removed. They may be in use.");
        // Nothing removed and nothing freed gives the stronger "Nothing could be removed"
        // sentence.
        QTest::newRow("nothing removed")
            << 2 << 0 << qint64(0) << none << std::optional<QString>("Nothing could be removed. It may be in use, or macOS may not allow it.");
        // A folder deleted in part: bytes left the disk, so not "nothing".
        QTest::newRow("no item whole, yet bytes went")
            << 1 << 0 << some << none << std::optional<QString>("1 item couldn\u2019t be removed. They may be in use.");
        // A reason is appended after the count sentence, taking the place of the "may be in use"
        // ending.
        QTest::newRow("one of several, mounted inside")
            << 1 << 2 << some << mounted << std::optional(QStringLiteral("1 item couldn\u2019t be removed. ") + *mounted);
        QTest::newRow("nothing removed, mounted inside")
            << 1 << 0 << qint64(0) << mounted << std::optional(QStringLiteral("Nothing could be removed. ") + *mounted);
        // Without failures the reason is dropped and no sentence is made.
        QTest::newRow("no failure, a reason anyway") << 0 << 1 << some << mounted << none;
    }
    void sweepProblems()
    {
        QFETCH(int, failed);
        QFETCH(int, removed);
        QFETCH(qint64, freed);
        QFETCH(std::optional<QString>, reason);
        QFETCH(std::optional<QString>, sentence);
        // This overload takes the counts directly rather than a SweepOutcome. Its fourth argument
        // is false in every row.
        QCOMPARE(sweepProblemSentence(failed, removed, freed, false, reason), sentence);
    }

    void putBackTallies_data()
    {
        using R = PutBackResult;
        QTest::addColumn<QList<PutBackResult>>("results");
        QTest::addColumn<int>("moved");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<std::optional<QString>>("sentence");
        QTest::newRow("all back") << QList<R>{R::restored, R::restored, R::restored} << 3 << QStringList{}
                                  << std::optional<QString>();
        // The results line up with the pairs' keys in order "/a", "/b", "/c", so the inTheWay in
        // second position leaves "/b" over.
        QTest::newRow("one in the way") << QList<R>{R::restored, R::inTheWay, R::restored} << 2 << QStringList{"/b"}
                                        << std::optional<QString>("Something new is in the way of 1 item.");
        // notInTrash counts neither as moved nor as left over, and adds no sentence.
        QTest::newRow("two in the way") << QList<R>{R::inTheWay, R::inTheWay, R::notInTrash} << 0
                                        << QStringList{"/a", "/b"}
                                        << std::optional<QString>("Something new is in the way of 2 items.");
        // failed and inTheWay are told together as 2 items that couldn't be put back.
        QTest::newRow("in the way and failed") << QList<R>{R::failed, R::inTheWay, R::restored} << 1
                                               << QStringList{"/a", "/b"}
                                               << std::optional<QString>("2 items couldn\u2019t be put back.");
        QTest::newRow("one failed") << QList<R>{R::failed, R::notInTrash, R::restored} << 1 << QStringList{"/a"}
                                    << std::optional<QString>("1 item couldn\u2019t be put back.");
        // Every item is gone from the Trash. Nothing moved and nothing is left over, so the entry
        // ends up restored with no sentence.
        QTest::newRow("Trash emptied") << QList<R>{R::notInTrash, R::notInTrash, R::notInTrash} << 0
                                       << QStringList{} << std::optional<QString>();
        // Left in the Trash for a reason of its own: each is told, and stays.
        QTest::newRow("in the way, and a record gone")
            << QList<R>{R::inTheWay, R::noRecord, R::restored} << 1 << QStringList{"/a", "/b"}
            << std::optional<QString>("Something new is in the way of 1 item. The Trash no longer records where 1 "
                                      "item came from, so it was left there.");
        // Two recordedElsewhere results and one volumeAway result each get their own sentence, and
        // all three pairs are kept.
        QTest::newRow("records changed, a drive away")
            << QList<R>{R::recordedElsewhere, R::volumeAway, R::recordedElsewhere} << 0
            << QStringList{"/a", "/b", "/c"}
            << std::optional<QString>("The Trash now names another place for 2 items, so they were left there. 1 item "
                                      "is on a drive that isn\u2019t connected. Connect it, then try again.");
        // The two infoCovered results get their own sentence after the one failure.
        QTest::newRow("the info folder covered")
            << QList<R>{R::infoCovered, R::infoCovered, R::failed} << 0 << QStringList{"/a", "/b", "/c"}
            << std::optional<QString>("1 item couldn\u2019t be put back. A file system is mounted on the Trash\u2019s "
                                      "info folder, which hides where 2 items came from.");
    }
    void putBackTallies()
    {
        QFETCH(QList<PutBackResult>, results);
        QFETCH(int, moved);
        QFETCH(QStringList, left);
        QFETCH(std::optional<QString>, sentence);
        // Maps each original place to its Trash path. The test compares these keys with the
        // leftover keys.
        const Pairs pairs{{"/a", "/t/files/a"}, {"/b", "/t/files/b"}, {"/c", "/t/files/c"}};
        const PutBackTally tally = tallyPutBack(pairs, results);
        QCOMPARE(tally.moved, moved);
        QCOMPARE(tally.leftover.keys(), left);
        QCOMPARE(putBackSentence(tally), sentence);

        HistoryEntry e = entry("s", pairs);
        // Keeps only the leftover pairs in the entry, and marks it restored exactly when none are
        // left.
        const HistoryEntry after = afterPutBack(e, pairs, tally);
        QCOMPARE(after.trashed.keys(), left);
        QCOMPARE(after.restored, left.isEmpty());
    }

    // An item that left the Trash came back only when its place holds
    // something; otherwise it is missing, stays in the entry, and the entry
    // is not restored.
    void putBackCountsWhatIsMissing_data()
    {
        using R = PutBackResult;
        QTest::addColumn<QList<PutBackResult>>("results");
        QTest::addColumn<QList<bool>>("placeTaken");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<std::optional<QString>>("sentence");
        // notInTrash with something at its place counts as put back, so nothing is kept and there
        // is no sentence.
        QTest::newRow("back by hand") << QList<R>{R::restored, R::notInTrash, R::restored}
                                      << QList<bool>{true, true, true} << QStringList{} << std::optional<QString>();
        // "/b" left the Trash and its place is empty, so it is missing: its pair stays in the
        // entry and a sentence reports it.
        QTest::newRow("one missing") << QList<R>{R::restored, R::notInTrash, R::restored}
                                     << QList<bool>{true, false, true} << QStringList{"/b"}
                                     << std::optional<QString>("1 item is no longer in the Trash.");
        QTest::newRow("missing and in the way")
            << QList<R>{R::inTheWay, R::notInTrash, R::notInTrash} << QList<bool>{true, false, false}
            << QStringList{"/a", "/b", "/c"}
            << std::optional<QString>("Something new is in the way of 1 item. 2 items are no longer in the Trash.");
        QTest::newRow("missing and failed") << QList<R>{R::failed, R::notInTrash, R::restored}
                                            << QList<bool>{true, false, true} << QStringList{"/a", "/b"}
                                            << std::optional<QString>(
                                                   "1 item couldn\u2019t be put back. 1 item is no longer in the Trash.");
    }
    void putBackCountsWhatIsMissing()
    {
        QFETCH(QList<PutBackResult>, results);
        QFETCH(QList<bool>, placeTaken);
        QFETCH(QStringList, kept);
        QFETCH(std::optional<QString>, sentence);
        const Pairs pairs{{"/a", "/t/files/a"}, {"/b", "/t/files/b"}, {"/c", "/t/files/c"}};
        const PutBackTally tally = tallyPutBack(pairs, results, placeTaken);
        QCOMPARE(putBackSentence(tally), sentence);
        const HistoryEntry after = afterPutBack(entry("s", pairs), pairs, tally);
        QCOMPARE(after.trashed.keys(), kept);
        QCOMPARE(after.restored, kept.isEmpty());
        // A kept pair retains its original Trash path, and a dropped pair is absent from the
        // entry.
        QCOMPARE(after.trashed.value(QStringLiteral("/b"), QStringLiteral("-")),
                 kept.contains(QStringLiteral("/b")) ? QStringLiteral("/t/files/b") : QStringLiteral("-"));
    }

    // A pair whose Trash path changed while the put back ran keeps its new value.
    void putBackLeavesPairsChangedMeanwhile()
    {
        const Pairs pairs{{"/a", "/t/files/a"}, {"/b", "/t/files/b"}};
        // The entry's current "/b" pair has an empty Trash path instead of the one in `pairs`.
        // "/a" is dropped as restored, while "/b" stays with its changed value.
        HistoryEntry now = entry("s", {{"/a", "/t/files/a"}, {"/b", ""}});
        const PutBackTally tally = tallyPutBack(pairs, {PutBackResult::restored, PutBackResult::restored});
        QCOMPARE(afterPutBack(now, pairs, tally).trashed, (Pairs{{"/b", ""}}));
    }

    // A reused Trash name: the older pair loses its Trash path, keeps its
    // place, and the entry reads as emptied rather than deleted right away.
    void newEntryTakesReusedTrashPaths()
    {
        // `newer` reuses "/t/files/x", which `older` holds, while `other` holds an unrelated Trash
        // path.
        const HistoryEntry older = entry("old", {{"/a/x", "/t/files/x"}});
        const HistoryEntry other = entry("other", {{"/a/y", "/t/files/y"}});
        const HistoryEntry newer = entry("new", {{"/b/x", "/t/files/x"}});
        // Prepends `newer`. Within the limit of 10, all three entries survive.
        const QList<HistoryEntry> history = withNewEntry(newer, {other, older}, 10);
        QCOMPARE(history.size(), 3);
        QCOMPARE(history.at(0), newer);
        QCOMPARE(history.at(1), other);
        QCOMPARE(history.at(2).trashed, (Pairs{{"/a/x", ""}}));
        // Once its only Trash path is cleared, the older entry reads as trashEmptied both from
        // stateWithoutDisk and from its own putBackState().
        QCOMPARE(stateWithoutDisk(history.at(2)), HistoryEntry::PutBackState::trashEmptied);
        QCOMPARE(history.at(2).putBackState(), HistoryEntry::PutBackState::trashEmptied);
        // Drops every pair whose Trash path is in the given set and keeps the rest as they are.
        QCOMPARE(withoutTrashPaths({{"/a/x", "/t/files/x"}, {"/a/y", "/t/files/y"}}, {"/t/files/x"}),
                 (Pairs{{"/a/y", "/t/files/y"}}));
    }

    // Entries from behind the limit lose the Trash paths that newer ones,
    // and newer ones among themselves, hold.
    void entriesFromBehindLoseNewerTrashPaths()
    {
        const HistoryEntry newer = entry("new", {{"/b/x", "/t/files/x"}});
        const HistoryEntry older = entry("old", {{"/a/x", "/t/files/x"}, {"/a/y", "/t/files/y"}});
        const HistoryEntry oldest = entry("oldest", {{"/c/y", "/t/files/y"}, {"/c/z", "/t/files/z"}});
        // Older loses x because `newer` holds it. Oldest loses y because `older`, newer than it,
        // holds y, and it keeps z.
        const QList<HistoryEntry> cleared = withNewerTrashPathsCleared({newer}, {older, oldest});
        QCOMPARE(cleared.size(), 2);
        QCOMPARE(cleared.at(0).id, older.id);
        QCOMPARE(cleared.at(0).trashed, (Pairs{{"/a/x", ""}, {"/a/y", "/t/files/y"}}));
        QCOMPARE(cleared.at(1).trashed, (Pairs{{"/c/y", ""}, {"/c/z", "/t/files/z"}}));
        // With no newer entries, the older ones come back unchanged.
        QCOMPARE(withNewerTrashPathsCleared({}, {older}), QList<HistoryEntry>{older});
    }

    void historyKeepsTenNewestFirst()
    {
        QList<HistoryEntry> history;
        // Eleven entries are added with a limit of 10, so the first one, "1", falls off the end.
        for (int i = 1; i <= 11; ++i)
            history = withNewEntry(entry(QString::number(i), {}), history, 10);
        QCOMPARE(history.size(), 10);
        QCOMPARE(history.first().summary, QStringLiteral("11"));
        QCOMPARE(history.last().summary, QStringLiteral("2"));
    }

    void undoFindsItsEntry()
    {
        const Pairs pairs{{"/a", "/t/files/a"}};
        const HistoryEntry deleted = entry("deleted", {});
        const HistoryEntry moved = entry("moved", pairs);
        const HistoryEntry same = entry("same places", {{"/a", "/t/files/a.2"}});
        // An id given with the request picks that entry directly.
        QCOMPARE(entryForUndo({same, moved}, pairs, moved.id), moved.id);
        // Without an id, the first entry whose places match is taken, even though its Trash path
        // differs. `deleted` has no pairs and is passed over.
        QCOMPARE(entryForUndo({deleted, same, moved}, pairs, std::nullopt), same.id);
        QCOMPARE(entryForUndo({deleted}, {}, std::nullopt), std::nullopt);
        // The id matches no entry and the places match none either, so no entry is found.
        QCOMPARE(entryForUndo({moved}, {{"/b", "/t/files/b"}}, QUuid::createUuid()), std::nullopt);
    }

    void historyRowsAskTheDiskOnlyForLiveEntries()
    {
        const HistoryEntry done = entry("done", {{"/a", "/t/a"}}, true);
        const HistoryEntry deleted = entry("deleted", {});
        const HistoryEntry live = entry("live", {{"/a", "/t/files/a"}});
        const HistoryEntry busy = entry("busy", {{"/b", "/t/files/b"}});
        const QHash<QUuid, HistoryEntry::PutBackState> states{
            {live.id, HistoryEntry::PutBackState::trashEmptied},
            {done.id, HistoryEntry::PutBackState::available}};
        const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
        // The states map gives `done` an available state, but its restored flag wins. `busy` has
        // no state in the map, is marked as putting back, and has a problem text.
        const QList<HistoryRow> rows = historyRows({done, deleted, live, busy}, states,
                                                   {{busy.id, QStringLiteral("1 item couldn\u2019t be put back.")}},
                                                   {busy.id}, now);
        QCOMPARE(rows.size(), 4);
        // The restored entry reads "restored" without the states map being consulted.
        QCOMPARE(rows.at(0).putBackState, QStringLiteral("restored"));
        // An entry without Trash pairs reads as deleted right away.
        QCOMPARE(rows.at(1).putBackState, QStringLiteral("deletedRightAway"));
        QCOMPARE(rows.at(2).putBackState, QStringLiteral("trashEmptied"));
        // `busy` reads as available, but it can't be put back again while a put back is running,
        // and it shows its problem text.
        QCOMPARE(rows.at(3).putBackState, QStringLiteral("available"));
        QVERIFY(!rows.at(3).canPutBack && rows.at(3).isPuttingBack);
        QCOMPARE(rows.at(3).problem, QStringLiteral("1 item couldn\u2019t be put back."));
        QCOMPARE(rows.at(2).id, entryIdText(live.id));
        QCOMPARE(rows.at(2).summary, QStringLiteral("live"));
        // The entry's time falls on the same day as `now`, so its date text begins with "Today, ".
        QVERIFY(rows.at(2).dateText.startsWith(QStringLiteral("Today, ")));
    }

    void addingIgnoredFolders_data()
    {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("new folder") << QStringList{"/h/a"} << QStringList{"/h/b"} << QStringList{"/h/a", "/h/b"};
        // "/h/a/x" lies inside "/h/a", which is already listed, so nothing is added.
        QTest::newRow("inside an entry") << QStringList{"/h/a"} << QStringList{"/h/a/x"} << QStringList{"/h/a"};
        // The trailing slash is ignored, so "/h/a/" matches "/h/a".
        QTest::newRow("same again") << QStringList{"/h/a"} << QStringList{"/h/a/"} << QStringList{"/h/a"};
        // "/h/a" covers both of its subfolders, which are removed. The others keep their order and
        // "/h/a" is appended.
        QTest::newRow("covers entries") << QStringList{"/h/a/x", "/h/b", "/h/a/y"} << QStringList{"/h/a"}
                                        << QStringList{"/h/b", "/h/a"};
        // "/h/ab" only shares a prefix with "/h/a" and is not inside it, so both are kept.
        QTest::newRow("sibling with the same start") << QStringList{"/h/ab"} << QStringList{"/h/a"}
                                                     << QStringList{"/h/ab", "/h/a"};
        // Each pick is checked against the list as built so far. "/h/a/x" is added, "/h/a" then
        // replaces it, and "/h/a/y" is covered.
        QTest::newRow("in order, each against the last")
            << QStringList{} << QStringList{"/h/a/x", "/h/a", "/h/a/y"} << QStringList{"/h/a"};
        // A file URL is turned into a local path, and its percent escape is decoded.
        QTest::newRow("file URLs") << QStringList{} << QStringList{"file:///h/My%20Stuff"}
                                   << QStringList{"/h/My Stuff"};
        QTest::newRow("root covers all") << QStringList{"/h/a", "/x"} << QStringList{"/"} << QStringList{"/"};
        QTest::newRow("under root") << QStringList{"/"} << QStringList{"/h"} << QStringList{"/"};
        // A relative path, a non-file URL and an empty string are all dropped.
        QTest::newRow("not a local path") << QStringList{} << QStringList{"relative", "https://x/y", ""}
                                          << QStringList{};
    }
    void addingIgnoredFolders()
    {
        QFETCH(QStringList, current);
        QFETCH(QStringList, picked);
        QFETCH(QStringList, result);
        QCOMPARE(withAddedFolders(current, picked), result);
    }

    void dayChecks_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("delay");
        // The delay is the number of milliseconds until the next midnight, capped at an hour. 100
        // ms remain at 23:59:59.900.
        QTest::newRow("just before midnight") << QTime(23, 59, 59, 900) << qint64(100);
        // 30 minutes remain, which is 1,800,000 ms.
        QTest::newRow("half an hour before") << QTime(23, 30) << qint64(1'800'000);
        QTest::newRow("midday, capped at an hour") << QTime(12, 0) << qint64(3'600'000);
        // A full day remains just after midnight, so the one-hour cap of 3,600,000 ms applies.
        QTest::newRow("just after midnight") << QTime(0, 0, 0, 5) << qint64(3'600'000);
    }
    void dayChecks()
    {
        QFETCH(QTime, time);
        QFETCH(qint64, delay);
        // Built in local time, because the next midnight is a local-day boundary.
        const QDateTime now(QDate(2026, 6, 15), time, Qt::LocalTime);
        QCOMPARE(qint64(delayUntilNextDay(now).count()), delay);
    }
};

// Runs the tests without creating a GUI application. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRemovalRules)
#include "tst_removalrules.moc"
