/*
 * Tests column width sharing and label fitting. shareColumnWidths splits an available width among
 * columns, each given as a wanted and a minimum width. It hands the extra to the slack column, or
 * to none when slack is −1, and rounds to whole points. TableColumns measures a model's role texts
 * and the column titles with textWidth, feeds those widths into the sharing, and updates the
 * result as rows come, go or change. fitLabel shrinks a text down to a minimum scale and otherwise
 * cuts it with an ellipsis.
 */
#include "design/DesignText.h"
#include "design/TableColumns.h"
#include "design/Typography.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace tidwick;

using Needs = QList<ColumnNeed>;
using Widths = QList<qreal>;
// Registers Needs so that it can be a QTest data column.
Q_DECLARE_METATYPE(Needs)

class TestTableColumns : public QObject
{
    Q_OBJECT
private slots:
    void sharing_data()
    {
        QTest::addColumn<Needs>("needs");  // { wanted, minimum }
        QTest::addColumn<qreal>("available");
        QTest::addColumn<int>("slack");
        QTest::addColumn<Widths>("widths");
        const Needs three{{100, 60}, {50, 20}, {80, 40}};
        // The wanted widths add up to 230, so 400 − 230 = 170 extra goes to column 0: 100 + 170 =
        // 270.
        QTest::newRow("room for all: the rest to the slack") << three << 400.0 << 0 << Widths{270, 50, 80};
        // With slack −1 the spare 170 is given to no column.
        QTest::newRow("room for all, no slack") << three << 400.0 << -1 << Widths{100, 50, 80};
        // The short column has all it wants; the two long ones share the rest.
        QTest::newRow("short ones first, the rest equally")
            << Needs{{300, 60}, {50, 20}, {300, 60}} << 400.0 << 0 << Widths{175, 50, 175};
        // The column wanting 90 gets all of it, and the long column takes the remaining 200 − 90 =
        // 110.
        QTest::newRow("one long, one nearly there")
            << Needs{{300, 60}, {90, 60}} << 200.0 << 0 << Widths{110, 90};
        // The minimums add up to 120, which is more than the 100 available, and they are still the
        // widths.
        QTest::newRow("too little room: the minimums") << three << 100.0 << 0 << Widths{60, 20, 40};
        // A minimum of 40 beats a wanted width of 10.
        QTest::newRow("a minimum above the text") << Needs{{10, 40}} << 100.0 << -1 << Widths{40};
        // Whole points: the point the two can't share goes to the slack.
        QTest::newRow("whole points") << Needs{{100.4, 0}, {100.4, 0}} << 151.0 << 0 << Widths{76, 75};
        QTest::newRow("no columns") << Needs{} << 100.0 << 0 << Widths{};
    }

    void sharing()
    {
        QFETCH(Needs, needs);
        QFETCH(qreal, available);
        QFETCH(int, slack);
        QFETCH(Widths, widths);
        QCOMPARE(shareColumnWidths(needs, available, slack), widths);
    }

    // The widths follow the rows' texts as they come and go; a title wider
    // than every text is the least its column takes.
    void widthsFollowTheRows()
    {
        QStandardItemModel model;
        // Names the roles so that a column's "role" entry can pick them by name.
        model.setItemRoleNames({{Qt::UserRole, "name"}, {Qt::UserRole + 1, "kind"}});
        const auto addRow = [&model](const QString &name, const QString &kind) {
            auto *item = new QStandardItem;
            item->setData(name, Qt::UserRole);
            item->setData(kind, Qt::UserRole + 1);
            model.appendRow(item);
        };
        addRow(QStringLiteral("a.mov"), QStringLiteral("Video"));
        const QFont font = designFont(12, QFont::Normal);
        TableColumns columns;
        columns.setModel(&model);
        columns.setTitleFont(font);
        columns.setAvailable(1000);
        // Slack −1 with 1000 points to spare means every width equals what its column wants.
        columns.setSlack(-1);
        // The first title is empty, so its column follows its text. "Kind of file" is wider than
        // "Video", so that title sets the second column's width.
        columns.setColumns({QVariantMap{{"role", "name"}, {"font", font}, {"title", ""}, {"minimum", 0}},
                            QVariantMap{{"role", "kind"}, {"font", font}, {"title", "Kind of file"}, {"minimum", 0}}});
        columns.componentComplete();
        const auto width = [&font](const char *text) { return textWidth(QLatin1String(text), font); };
        // The widths are ready as soon as componentComplete has run.
        QCOMPARE(columns.widths(), (Widths{width("a.mov"), width("Kind of file")}));

        QSignalSpy changed(&columns, &TableColumns::widthsChanged);
        addRow(QStringLiteral("ubuntu-24.04-desktop-amd64.iso"), QStringLiteral("Disk Images and more"));
        // The new widths arrive later, hence QTRY_COMPARE.
        QTRY_COMPARE(columns.widths(), (Widths{width("ubuntu-24.04-desktop-amd64.iso"), width("Disk Images and more")}));
        QCOMPARE(changed.count(), 1);  // once for the burst
        // Removing the long row brings the widths back to their earlier values.
        model.removeRow(1);
        QTRY_COMPARE(columns.widths(), (Widths{width("a.mov"), width("Kind of file")}));
        // Changing a row's data also re-measures its column.
        model.item(0)->setData(QStringLiteral("a much longer name.mov"), Qt::UserRole);
        QTRY_COMPARE(columns.widths().constFirst(), width("a much longer name.mov"));
    }

    // A badge's extension within its tile: whole and full size where it
    // fits, shrunk to no less than 60%, else its first letters with "…".
    void labelsFitTheirRoom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("room");  // as a share of the text's full width
        QTest::addColumn<bool>("whole");
        QTest::newRow("fits") << QStringLiteral("MOV") << 1.5 << true;
        QTest::newRow("shrinks") << QStringLiteral("BUNDLE") << 0.8 << true;
        QTest::newRow("shrinks to 60%") << QStringLiteral("BUNDLE") << 0.61 << true;
        QTest::newRow("cut") << QStringLiteral("FCPBUNDLE") << 0.5 << false;
        QTest::newRow("cut short") << QStringLiteral("SPARSEBUNDLE") << 0.2 << false;
    }

    void labelsFitTheirRoom()
    {
        QFETCH(QString, text);
        QFETCH(qreal, room);
        QFETCH(bool, whole);
        const QFont font = designFont(6.5, QFont::Bold);
        const auto width = [&font](const QString &shown) { return textWidth(shown, font); };
        // The room in points, for example 0.8 of the text's full width for "shrinks".
        const qreal points = room * width(text);
        // 0.6 is the smallest scale fitLabel may use.
        const FittedLabel fitted = fitLabel(text, font, points, 0.6);
        // Whatever the case, the scale stays within [0.6, 1] and the shown text at that scale fits
        // the room.
        QVERIFY(fitted.scale >= 0.6 && fitted.scale <= 1);
        QVERIFY(width(fitted.text) * fitted.scale <= points + 1e-6);
        if (whole) {
            QCOMPARE(fitted.text, text);
            // A whole text is scaled to min(1, room): 1.5 gives 1 and 0.8 gives 0.8.
            QCOMPARE(fitted.scale, std::min(1.0, room));
        } else {
            // A cut text ends in "…", keeps at least one letter, and is a prefix of the full text.
            QVERIFY(fitted.text.endsWith(QChar(0x2026)));
            QVERIFY(fitted.text.size() > 1);
            QVERIFY(text.startsWith(fitted.text.chopped(1)));
            // The letters kept are as many as fit.
            const QString more = text.left(fitted.text.size()) + QChar(0x2026);
            // Adding one more letter would not fit even at the smallest scale of 0.6.
            QVERIFY(width(more) * 0.6 > points);
        }
    }
};

QTEST_MAIN(TestTableColumns)
#include "tst_tablecolumns.moc"
