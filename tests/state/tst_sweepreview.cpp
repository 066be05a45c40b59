#include "state/SweepReview.h"
#include "statesupport/StateFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

CleanupItem item(const QString &id, qint64 bytes, Safety safety = Safety::safe)
{
    CleanupItem i;
    i.id = id;
    i.name = id;
    i.bytes = bytes;
    i.safety = safety;
    return i;
}

const QList<CleanupItem> mixed{item("caches", 2'000'000), item("logs", 500'000, Safety::regenerates),
                               item("mail", 3'000'000, Safety::review)};
const QList<CleanupItem> allSafe{item("caches", 2'000'000), item("logs", 500'000)};

using IdSet = QSet<QString>;

} // namespace

Q_DECLARE_METATYPE(QList<tidwick::CleanupItem>)

class TestSweepReview : public QObject
{
    Q_OBJECT
private slots:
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
        state.setBackupItems({item("backup:ipad", 4'000'000, Safety::review)});
        QCOMPARE(review.size(), 2);
        QCOMPARE(state.readyMB(), 2.5);
        QCOMPARE(state.selectSafeSweepItems(), (IdSet{"caches", "logs"}));

        state.applySweepPreset(SweepPreset::all);
        QCOMPARE(state.sweepSelection().size(), 4);
        QCOMPARE(state.sweepPreset(), SweepPreset::all);
        QSignalSpy selection(&state, &AppState::sweepSelectionChanged);
        state.applySweepPreset(SweepPreset::all);
        state.applySweepPreset(std::nullopt);
        QCOMPARE(selection.size(), 0);

        state.setSweepItemsSelected({"mail", "backup:ipad"}, false);
        QCOMPARE(state.sweepPreset(), SweepPreset::safe);
        QCOMPARE(state.selectedSweepItems().size(), 2);
        QCOMPARE(state.sweepPresetValue(), QVariant(int(SweepPreset::safe)));
        state.applySweepPresetValue(QVariant(int(SweepPreset::nothing)));
        QVERIFY(state.sweepSelection().isEmpty());
        state.applySweepPresetValue(QVariant());
        QVERIFY(state.sweepSelection().isEmpty());
    }

    void developerItemsFollowTheSections()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        QVERIFY(state.allDevItems().isEmpty());
        QVERIFY(!state.devSectionList().isValid());

        DevSection dd{QStringLiteral("dd"), QStringLiteral("Xcode"), QStringLiteral("hammer"), {}, {item("dd:/a", 5), item("dd:/b", 7, Safety::review)}};
        DevSection pkg{QStringLiteral("pkg"), QStringLiteral("Packages"), QStringLiteral("shippingbox"), {}, {item("pkg:.npm", 9)}};
        QSignalSpy review(&state, &AppState::devReviewChanged);
        state.setDevSections(QList<DevSection>{dd, pkg});
        QCOMPARE(state.allDevItems().size(), 3);
        QCOMPARE(idsOf(state.safeDevItems()), (IdSet{"dd:/a", "pkg:.npm"}));
        state.setDevItemsSelected({"pkg:.npm", "dd:/b"}, true);
        QCOMPARE(state.selectedDevItems().first().id, QStringLiteral("dd:/b"));
        QCOMPARE(review.size(), 2);
        QCOMPARE(state.devSectionList().toList().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSweepReview)
#include "tst_sweepreview.moc"
