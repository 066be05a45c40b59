/*
 * Tests the sweep review's pure helpers and the AppState that holds the cleanup lists and the tick
 * selection. presetOf() names the preset a selection matches. tickHolds() and staleSelection()
 * decide which ticks survive when a list is replaced by a new reading of the same ids. The state
 * tests set lists through the setters, then check derived totals, signals and selection pruning.
 * The last tests sweep real files in the fixture's home and trace them through the fixture's
 * removal fake.
 */
#include "state/SweepReview.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Name equals the id; the action stays empty unless over() fills it.
CleanupItem item(const QString &id, qint64 bytes, Safety safety = Safety::safe)
{
    CleanupItem i;
    i.id = id;
    i.name = id;
    i.bytes = bytes;
    i.safety = safety;
    return i;
}

// One item of each safety level. Regenerates counts as safe for the safe preset, and review does
// not. Safe bytes are 2,000,000+500,000, the 2.5 MB that readyMB() later reports.
const QList<CleanupItem> mixed{item("caches", 2'000'000), item("logs", 500'000, Safety::regenerates),
                               item("mail", 3'000'000, Safety::review)};
const QList<CleanupItem> allSafe{item("caches", 2'000'000), item("logs", 500'000)};

using IdSet = QSet<QString>;

// Each path becomes one 1,000-byte part of the item's action, so tests can compare findings by the
// paths they would remove.
CleanupItem over(const QString &id, const QStringList &paths, Safety safety = Safety::safe)
{
    CleanupItem i = item(id, 1'000, safety);
    for (const QString &path : paths)
        i.action.parts.append({path, 1'000});
    return i;
}

} // namespace

// Lets a list of items be a QTest data column.
Q_DECLARE_METATYPE(QList<tidwick::CleanupItem>)

class TestSweepReview : public QObject
{
    Q_OBJECT
private slots:
    // A preset is matched by the ids that are present, not by count. A stale id with the same
    // count matches none, while extra stale ids beside every real item still match all. An empty
    // selection is nothing even without items, but stale ids alone match no preset.
    void presetOfSelection_data()
    {
        QTest::addColumn<QList<CleanupItem>>("items");
        QTest::addColumn<IdSet>("selection");
        QTest::addColumn<int>("preset");  // -1: none

        QTest::newRow("nothing found, nothing chosen") << QList<CleanupItem>() << IdSet() << int(SweepPreset::nothing);
        QTest::newRow("empty selection") << mixed << IdSet() << int(SweepPreset::nothing);
        QTest::newRow("the safe items") << mixed << IdSet{"caches", "logs"} << int(SweepPreset::safe);
        QTest::newRow("every item") << mixed << IdSet{"caches", "logs", "mail"} << int(SweepPreset::all);
        QTest::newRow("everything is safe and chosen") << allSafe << IdSet{"caches", "logs"} << int(SweepPreset::safe);
        QTest::newRow("some") << mixed << IdSet{"caches"} << -1;
        QTest::newRow("review item only") << mixed << IdSet{"mail"} << -1;
        // As many ids as items, one of them left over from a vanished item.
        QTest::newRow("stale id, same count") << mixed << IdSet{"caches", "logs", "gone"} << -1;
        QTest::newRow("every item and a stale id") << mixed << IdSet{"caches", "logs", "mail", "gone"}
                                                   << int(SweepPreset::all);
        QTest::newRow("only stale ids, no items") << QList<CleanupItem>() << IdSet{"gone"} << -1;
    }
    void presetOfSelection()
    {
        QFETCH(QList<CleanupItem>, items);
        QFETCH(IdSet, selection);
        QFETCH(int, preset);
        const auto found = presetOf(selection, items);
        QCOMPARE(found ? int(*found) : -1, preset);
    }

    // SweepLists takes four lists in a fixed order. Here the first is crumbs and the fourth
    // backups, and the two empty ones yield no group.
    void groupsKeepOrderAndSkipEmptyLists()
    {
        const QList<CleanupItem> none;
        const QList<CleanupItem> backups{item("backup:1", 10)};
        const QList<SweepGroup> groups = SweepLists{mixed, none, none, backups}.groups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).name, QStringLiteral("System Crumbs"));
        QCOMPARE(groups.at(0).icon, QStringLiteral("sparkles"));
        QCOMPARE(groups.at(1).name, QStringLiteral("iPhone Backups"));
        QCOMPARE(groups.at(1).icon, QStringLiteral("iphone"));
        const SweepLists empty{none, none, none, none};
        QVERIFY(empty.groups().isEmpty());
    }

    // The state's derived values follow every change of the lists and the
    // selection, and a preset that already holds tells nobody.
    void stateFollowsListsAndSelection()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        QCOMPARE(state.readyMB(), 0.0);
        QCOMPARE(state.sweepPreset(), SweepPreset::nothing);

        QSignalSpy review(&state, &AppState::sweepReviewChanged);
        state.setCrumbItems(mixed);
        // Each list change emits one sweepReviewChanged. The backup is review-level, so it adds
        // nothing to readyMB.
        state.setBackupItems({item("backup:ipad", 4'000'000, Safety::review)});
        QCOMPARE(review.size(), 2);
        QCOMPARE(state.readyMB(), 2.5);
        QCOMPARE(state.selectSafeSweepItems(), (IdSet{"caches", "logs"}));

        state.applySweepPreset(SweepPreset::all);
        // All ticks three mixed items plus the backup.
        QCOMPARE(state.sweepSelection().size(), 4);
        QCOMPARE(state.sweepPreset(), SweepPreset::all);
        QSignalSpy selection(&state, &AppState::sweepSelectionChanged);
        // Reapplying the preset that already holds, or applying no preset, leaves the selection
        // alone and emits nothing.
        state.applySweepPreset(SweepPreset::all);
        state.applySweepPreset(std::nullopt);
        QCOMPARE(selection.size(), 0);

        // Unticking the two review items leaves caches and logs, which is exactly the safe preset.
        state.setSweepItemsSelected({"mail", "backup:ipad"}, false);
        QCOMPARE(state.sweepPreset(), SweepPreset::safe);
        QCOMPARE(state.selectedSweepItems().size(), 2);
        QCOMPARE(state.sweepPresetValue(), QVariant(int(SweepPreset::safe)));
        state.applySweepPresetValue(QVariant(int(SweepPreset::nothing)));
        QVERIFY(state.sweepSelection().isEmpty());
        // An invalid QVariant maps to no preset and changes nothing.
        state.applySweepPresetValue(QVariant());
        QVERIFY(state.sweepSelection().isEmpty());
    }

    // A tick given to one reading of a finding holds for a later reading of
    // the same id only when that one would remove nothing more or else.
    void aTickHoldsOnlyForTheSameFinding_data()
    {
        // A tick holds when the new reading removes no path the ticked one did not and keeps the
        // same safety. Size and name may change. For command actions the arguments must match
        // exactly.
        QTest::addColumn<CleanupItem>("ticked");
        QTest::addColumn<CleanupItem>("now");
        QTest::addColumn<bool>("holds");

        const CleanupItem caches = over("caches", {"/h/C/a", "/h/C/b"});
        CleanupItem grown = caches;
        grown.bytes *= 3;
        grown.name = QStringLiteral("Caches, again");
        QTest::newRow("the same paths, now bigger") << caches << grown << true;
        QTest::newRow("a path less (part of it was swept)") << caches << over("caches", {"/h/C/b"}) << true;
        QTest::newRow("a path more") << caches << over("caches", {"/h/C/a", "/h/C/b", "/h/C/new"}) << false;
        QTest::newRow("other paths under the same id") << caches << over("caches", {"/h/elsewhere"}) << false;
        QTest::newRow("now marked review") << caches << over("caches", {"/h/C/a", "/h/C/b"}, Safety::review) << false;
        CleanupItem prune = item("dock:images", 5);
        prune.action = CleanupAction::command("/usr/bin/docker", {"image", "prune", "-f"});
        CleanupItem wider = prune;
        wider.action.arguments = QStringList{"image", "prune", "-a", "-f"};
        QTest::newRow("the same command") << prune << prune << true;
        QTest::newRow("another command") << prune << wider << false;
    }
    void aTickHoldsOnlyForTheSameFinding()
    {
        QFETCH(CleanupItem, ticked);
        QFETCH(CleanupItem, now);
        QFETCH(bool, holds);
        QCOMPARE(tickHolds(ticked, now), holds);
        // staleSelection returns the ticked ids whose tick no longer holds, so it is empty exactly
        // when the tick holds.
        QCOMPARE(staleSelection({ticked.id}, {ticked}, {now}).isEmpty(), holds);
        // With nothing ticked, nothing can be stale.
        QCOMPARE(staleSelection({}, {ticked}, {now}), IdSet());
    }

    // A list replaced under a selection (a rescan, the menu bar's undo)
    // keeps only the ticks that still hold; other lists' ticks stay.
    void aReplacedListKeepsOnlyTicksThatHold()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        state.setCrumbItems({over("caches", {"/h/C/a"}), over("logs", {"/h/L/x"}), over("unticked", {"/h/U"})});
        state.setLeftoverItems({over("leftover:app", {"/h/S/app"})});
        state.setSweepSelection({"caches", "logs", "leftover:app"});

        // caches gained a path, so its tick is dropped; logs reads the same and keeps its tick.
        // The leftover belongs to another list and is untouched.
        state.setCrumbItems({over("caches", {"/h/C/a", "/h/C/new"}), over("logs", {"/h/L/x"}), over("unticked", {"/h/U"})});
        QCOMPARE(state.sweepSelection(), (IdSet{"logs", "leftover:app"}));
        QCOMPARE(state.sweepRows()->selectedCount(), 2);
        // An item that went leaves its tick to whoever took it away (a sweep,
        // the ignore list); when its id comes back with a later list, the
        // new item starts unticked.
        state.setCrumbItems({over("unticked", {"/h/U"})});
        // Only the leftover row stays ticked once caches and logs are gone from the list.
        QCOMPARE(state.sweepRows()->selectedCount(), 1);
        state.setCrumbItems({over("logs", {"/h/L/x"})});
        // logs' tick was not kept while it was absent, so its return is unticked.
        QCOMPARE(state.sweepSelection(), IdSet{"leftover:app"});
    }

    // The sweep button takes the ticked items as the lists stand when it is
    // pressed: a rescan that replaced a finding under its id meanwhile
    // sweeps nothing of the new one.
    void theSweepTakesTheListsAsTheyStandWhenPressed()
    {
        StateFixture fixture;
        FixtureHome &home = fixture.home;
        // Three real files in the fixture's home, so the test can check which ones the sweep
        // trashed.
        const QString seen = home.writeFile(home.homePath("Library/Caches/seen"), 8'000);
        const QString unseen = home.writeFile(home.homePath("Library/Caches/unseen"), 8'000);
        const QString log = home.writeFile(home.homePath("Library/Logs/old.log"), 8'000);
        AppState &state = fixture.state();
        state.setCrumbItems({trashItem("caches", {seen}), trashItem("logs", {log})});
        state.setSweepSelection({"caches", "logs"});
        // The rescan adds "unseen" under caches, which drops caches' tick before the sweep is
        // pressed.
        state.setCrumbItems({trashItem("caches", {seen, unseen}), trashItem("logs", {log})});

        state.sweepReviewSelection();
        QTRY_VERIFY(!state.isSweeping());
        // Only the log file reached the trash, in a single call.
        QCOMPARE(fixture.removal->trashCalls(), QList<QStringList>{QStringList{log}});
        QVERIFY(QFile::exists(seen) && QFile::exists(unseen) && !QFile::exists(log));
        // The swept logs item is removed from the list and caches remains.
        QCOMPARE(state.crumbItems().size(), 1);
        QCOMPARE(state.crumbItems().first().id, QStringLiteral("caches"));
    }

    void developerItemsFollowTheSections()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        QVERIFY(state.allDevItems().isEmpty());
        // With no sections, the section list is an invalid QVariant.
        QVERIFY(!state.devSectionList().isValid());

        // A section holds an id, a title, an icon, an empty fourth field and its items; one item
        // per section is safe.
        DevSection dd{QStringLiteral("dd"), QStringLiteral("Xcode"), QStringLiteral("hammer"), {}, {item("dd:/a", 5), item("dd:/b", 7, Safety::review)}};
        DevSection pkg{QStringLiteral("pkg"), QStringLiteral("Packages"), QStringLiteral("shippingbox"), {}, {item("pkg:.npm", 9)}};
        QSignalSpy review(&state, &AppState::devReviewChanged);
        state.setDevSections(QList<DevSection>{dd, pkg});
        QCOMPARE(state.allDevItems().size(), 3);
        QCOMPARE(idsOf(state.safeDevItems()), (IdSet{"dd:/a", "pkg:.npm"}));
        state.setDevItemsSelected({"pkg:.npm", "dd:/b"}, true);
        // Selected items follow the sections' order, not the order of the ids passed in.
        QCOMPARE(state.selectedDevItems().first().id, QStringLiteral("dd:/b"));
        // One review signal for setting the sections and one for the selection.
        QCOMPARE(review.size(), 2);
        QCOMPARE(state.devSectionList().toList().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSweepReview)
#include "tst_sweepreview.moc"
