#include "state/SweepReviewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;

namespace {

using Model = SweepReviewModel;
using IdSet = QSet<QString>;

CleanupItem item(const QString &id, qint64 bytes, Safety safety = Safety::safe)
{
    CleanupItem i;
    i.id = id;
    i.name = id.toUpper();
    i.bytes = bytes;
    i.safety = safety;
    i.location = QStringLiteral("~/Library/Caches/") + id;
    return i;
}

QList<CleanupItem> items(const QStringList &ids)
{
    QList<CleanupItem> list;
    for (const QString &id : ids)
        list.append(item(id, 1'000'000));
    return list;
}

// Each row as "head:<name>" or "<id>", the last of a card with a "." after it.
QStringList rowsOf(const Model &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        if (at.data(Model::IsGroupRole).toBool())
            rows.append(QStringLiteral("head:") + at.data(Model::NameRole).toString());
        else
            rows.append(at.data(Model::ItemIdRole).toString()
                        + (at.data(Model::LastInGroupRole).toBool() ? QStringLiteral(".") : QString()));
    }
    return rows;
}

QVariant roleOf(const Model &model, const QString &key, int role)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        const bool head = at.data(Model::IsGroupRole).toBool();
        if ((head ? QStringLiteral("head:") + at.data(Model::NameRole).toString()
                  : at.data(Model::ItemIdRole).toString()) == key)
            return at.data(role);
    }
    return QVariant(QStringLiteral("<no row %1>").arg(key));
}

// The rows a dataChanged spy saw, each as "first-last".
QStringList spans(const QSignalSpy &spy)
{
    QStringList seen;
    for (const QList<QVariant> &signal : spy)
        seen.append(QStringLiteral("%1-%2").arg(signal.at(0).toModelIndex().row()).arg(signal.at(1).toModelIndex().row()));
    return seen;
}

} // namespace

class TestSweepReviewModel : public QObject
{
    Q_OBJECT
private slots:
    void groupsInOrderEachWithItsRows()
    {
        Model model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.hasGroups());
        model.setItems(Model::backups, {item("backup:ipad", 2'500'000, Safety::review)});
        model.setItems(Model::crumbs, items({"caches", "logs"}));
        QCOMPARE(rowsOf(model), (QStringList{"head:System Crumbs", "caches", "logs.", "head:iPhone Backups", "backup:ipad."}));
        QCOMPARE(roleOf(model, "head:System Crumbs", Model::IconRole).toString(), QStringLiteral("sparkles"));
        QCOMPARE(roleOf(model, "head:System Crumbs", Model::CountTextRole).toString(), QStringLiteral("2 items"));
        QCOMPARE(roleOf(model, "head:iPhone Backups", Model::CountTextRole).toString(), QStringLiteral("1 item"));
        QCOMPARE(roleOf(model, "head:iPhone Backups", Model::SizeTextRole).toString(), QStringLiteral("3 MB"));
        QCOMPARE(roleOf(model, "backup:ipad", Model::SafetyRole).toInt(), int(Safety::review));
        QCOMPARE(roleOf(model, "caches", Model::NameRole).toString(), QStringLiteral("CACHES"));
        QCOMPARE(model.foundText(), QStringLiteral("5 MB found"));  // 4.5 MB, rounded

        // A head reads the item roles as empty values of their types.
        QCOMPARE(roleOf(model, "head:System Crumbs", Model::ItemIdRole), QVariant(QString()));
        QCOMPARE(roleOf(model, "head:System Crumbs", Model::ExpandedRole), QVariant(false));

        model.setItems(Model::crumbs, {});
        QCOMPARE(rowsOf(model), (QStringList{"head:iPhone Backups", "backup:ipad."}));
    }

    // The group's check box and the totals follow the selection.
    void checkStatesAndTotals_data()
    {
        QTest::addColumn<IdSet>("selection");
        QTest::addColumn<int>("crumbsCheck");
        QTest::addColumn<int>("downloadsCheck");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("preset");  // -1: none

        const int on = int(Model::Check::on), off = int(Model::Check::off), mixed = int(Model::Check::mixed);
        QTest::newRow("nothing") << IdSet() << off << off << "0 items" << "1 KB" << int(SweepPreset::nothing);
        QTest::newRow("one") << IdSet{"a"} << mixed << off << "1 item" << "1 MB" << -1;
        QTest::newRow("the safe ones") << IdSet{"a", "b"} << on << off << "2 items" << "2 MB" << int(SweepPreset::safe);
        QTest::newRow("all") << IdSet{"a", "b", "dmg"} << on << on << "3 items" << "5 MB" << int(SweepPreset::all);
        QTest::newRow("an id of nothing on the lists") << IdSet{"gone"} << off << off << "0 items" << "1 KB" << -1;
    }
    void checkStatesAndTotals()
    {
        QFETCH(IdSet, selection);
        Model model;
        model.setItems(Model::crumbs, items({"a", "b"}));
        model.setItems(Model::downloads, {item("dmg", 3'000'000, Safety::review)});
        model.setSelection(selection);
        QTEST(roleOf(model, "head:System Crumbs", Model::CheckStateRole).toInt(), "crumbsCheck");
        QTEST(roleOf(model, "head:Downloads", Model::CheckStateRole).toInt(), "downloadsCheck");
        QTEST(model.selectedCountText(), "count");
        QTEST(model.selectedSizeText(), "size");
        QTEST(model.presetValue().isValid() ? model.presetValue().toInt() : -1, "preset");
        for (const QString id : {"a", "b", "dmg"})
            QCOMPARE(roleOf(model, id, Model::CheckStateRole).toInt(), int(selection.contains(id) ? Model::Check::on : Model::Check::off));
    }

    // A tick tells the row it changed and the head whose box changed; a
    // preset tells each group once, over the span of its changed rows.
    void aTickTellsOnlyWhatChanged()
    {
        Model model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(Model::crumbs, items({"a", "b", "c"}));
        model.setItems(Model::leftovers, items({"x", "y"}));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy totals(&model, &Model::totalsChanged);

        model.setSelection({"b"});  // rows: 0 head, 1 a, 2 b, 3 c, 4 head, 5 x, 6 y
        QCOMPARE(spans(changed), (QStringList{"2-2", "0-0"}));
        QCOMPARE(totals.size(), 1);
        changed.clear();
        model.setSelection({"b", "c"});
        QCOMPARE(spans(changed), QStringList{"3-3"});  // still mixed: the head is left alone
        changed.clear();
        model.setSelection({"a", "y"});
        QCOMPARE(spans(changed), (QStringList{"1-3", "6-6", "4-4"}));
        changed.clear();
        model.setSelection({"a", "y"});
        QVERIFY(changed.isEmpty());

        model.setExpanded({"x"});
        QCOMPARE(spans(changed), QStringList{"5-5"});
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Model::ExpandedRole});
        QCOMPARE(roleOf(model, "x", Model::ExpandedRole), QVariant(true));
    }

    // What a sweep leaves: only the swept rows go, the others keep their
    // delegates (no reset, no insertion), and the new last row closes the card.
    void aShrunkListLosesOnlyItsGoneRows()
    {
        Model model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(Model::crumbs, items({"a", "b", "c", "d", "e"}));
        model.setItems(Model::backups, items({"z"}));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        QList<CleanupItem> left = items({"b", "d"});
        left[1].bytes = 400'000;  // a part of it could not go
        model.setItems(Model::crumbs, left);
        QCOMPARE(rowsOf(model), (QStringList{"head:System Crumbs", "b", "d.", "head:iPhone Backups", "z."}));
        QCOMPARE(removed.size(), 3);  // e, then c, then a: one notice per run
        QVERIFY(inserted.isEmpty() && reset.isEmpty());
        QCOMPARE(roleOf(model, "d", Model::SizeTextRole).toString(), QStringLiteral("400 KB"));
        QVERIFY(spans(changed).contains("2-2"));  // d: its size, and now the card's foot
        QCOMPARE(roleOf(model, "head:System Crumbs", Model::CountTextRole).toString(), QStringLiteral("2 items"));
    }

    // A rescan that finds the same items with new sizes keeps every row and
    // tells each run of changed rows once, not row by row.
    void aRescanOfTheSameItemsTellsEachRunOnce()
    {
        Model model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(Model::crumbs, items({"a", "b", "c", "d", "e"}));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        QList<CleanupItem> rescan = items({"a", "b", "c", "d", "e"});
        for (int i : {1, 2, 4})  // rows 2, 3 and 5 under the head
            rescan[i].bytes = 3'000'000;
        model.setItems(Model::crumbs, rescan);
        QVERIFY(removed.isEmpty() && inserted.isEmpty());
        // The two runs, the card's foot, then the head's count and size.
        QCOMPARE(spans(changed), (QStringList{"2-3", "5-5", "5-5", "0-0"}));
        QCOMPARE(roleOf(model, "c", Model::SizeTextRole).toString(), QStringLiteral("3 MB"));
        QCOMPARE(model.foundText(), QStringLiteral("11 MB found"));
    }

    // A new scan's list of other items: the head stays, the rows are new.
    void aNewListReplacesTheRowsUnderTheSameHead()
    {
        Model model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(Model::downloads, items({"a", "b"}));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.setItems(Model::downloads, items({"b", "a", "c"}));
        QCOMPARE(rowsOf(model), (QStringList{"head:Downloads", "b", "a", "c."}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 1);  // the head, row 0, stays
        QSignalSpy any(&model, &QAbstractItemModel::dataChanged);
        model.setItems(Model::downloads, items({"b", "a", "c"}));
        QVERIFY(any.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSweepReviewModel)
#include "tst_sweepreviewmodel.moc"
