/*
 * Tests the flow layout helpers: flowRows splits item sizes into rows using an item spacing and a
 * maximum width, flowSize gives the whole extent with a line spacing between rows, and
 * flowPositions places each item inside a bounds rectangle. Each rows_data entry is checked twice
 * in rows(), once for row membership and once for size. The other tests cover row height, vertical
 * centring and wrapping at the bounds width.
 */
#include "design/FlowRows.h"

#include <QTest>

using namespace tidwick;

using Rows = QList<QList<int>>;
// Lets QTest data columns hold a QList<QSizeF>.
Q_DECLARE_METATYPE(QList<QSizeF>)

namespace {

// All items share one height, 20 by default, so only their widths decide the wrapping.
QList<QSizeF> widths(std::initializer_list<qreal> values, qreal height = 20)
{
    QList<QSizeF> sizes;
    for (qreal value : values)
        sizes.append(QSizeF(value, height));
    return sizes;
}

// Drops each row's height and width, so the table compares only which items share a row.
Rows indicesOf(const QList<FlowRow> &rows)
{
    Rows result;
    for (const FlowRow &row : rows)
        result.append(row.indices);
    return result;
}

} // namespace

class TestFlowRows : public QObject
{
    Q_OBJECT
private slots:
    void rows_data()
    {
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<qreal>("maxWidth");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QSizeF>("size");

        QTest::newRow("exactly fits: 50+10+50+10+50 = 170")
            << widths({50, 50, 50}) << 170.0 << Rows{{0, 1, 2}} << QSizeF(170, 20);
        QTest::newRow("one point short: the third wraps")
            << widths({50, 50, 50}) << 169.0 << Rows{{0, 1}, {2}} << QSizeF(110, 20 + 8 + 20);
        QTest::newRow("wider than offered: alone, overflowing")
            << widths({300}) << 100.0 << Rows{{0}} << QSizeF(300, 20);
        // The size's width is the widest row, 300, and its height is three rows of 20 plus two
        // gaps of 8.
        QTest::newRow("over-wide item after others starts its own row")
            << widths({40, 300, 40}) << 100.0 << Rows{{0}, {1}, {2}} << QSizeF(300, 3 * 20 + 2 * 8);
        QTest::newRow("no children: one empty row, no size")
            << QList<QSizeF>{} << 100.0 << Rows{{}} << QSizeF(0, 0);
        QTest::newRow("no width offered: one line")
            << widths({50, 50, 50, 50}) << unlimitedWidth << Rows{{0, 1, 2, 3}} << QSizeF(230, 20);
        // With no room, each item wraps: width 50, height 20 + 8 + 20 = 48.
        QTest::newRow("zero width: every item on its own row")
            << widths({50, 50}) << 0.0 << Rows{{0}, {1}} << QSizeF(50, 48);
    }

    void rows()
    {
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(qreal, maxWidth);
        QFETCH(Rows, rows);
        QFETCH(QSizeF, size);

        // Item spacing 10 matches the sums in the row names; flowSize also adds line spacing 8
        // between rows.
        QCOMPARE(indicesOf(flowRows(sizes, 10, maxWidth)), rows);
        QCOMPARE(flowSize(sizes, 10, 8, maxWidth), size);
    }

    void rowHeightIsTheTallestItem()
    {
        const QList<QSizeF> sizes{{30, 10}, {30, 24}, {30, 16}};
        const QList<FlowRow> rows = flowRows(sizes, 5, 65);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].height, 24.0);
        // 30 + 5 + 30 = 65 fills the width exactly, so the third item wraps.
        QCOMPARE(rows[0].width, 65.0);
        QCOMPARE(rows[1].height, 16.0);
    }

    void placesRowsWithLineSpacingAndCentresShortItems()
    {
        // Row 1: 40x10 and 40x30 (height 30); row 2: 40x20.
        const QList<QSizeF> sizes{{40, 10}, {40, 30}, {40, 20}};
        const QList<QPointF> positions = flowPositions(sizes, 6, 4, QRectF(5, 7, 90, 500));
        QCOMPARE(positions.size(), 3);
        QCOMPARE(positions[0], QPointF(5, 7 + 10));  // centred: (30 - 10) / 2
        QCOMPARE(positions[1], QPointF(5 + 40 + 6, 7));
        // Row two starts below row one's height of 30 plus the line spacing of 4.
        QCOMPARE(positions[2], QPointF(5, 7 + 30 + 4));
    }

    void placingUsesTheBoundsWidthNotTheIdealOne()
    {
        const QList<QSizeF> sizes = widths({50, 50, 50});
        // At 169 the third item wraps to y = 20 + 8 = 28; at 170 it fits at x = 50 + 10 + 50 + 10
        // = 120.
        const QList<QPointF> narrow = flowPositions(sizes, 10, 8, QRectF(0, 0, 169, 100));
        QCOMPARE(narrow[2], QPointF(0, 28));
        const QList<QPointF> wide = flowPositions(sizes, 10, 8, QRectF(0, 0, 170, 100));
        QCOMPARE(wide[2], QPointF(120, 0));
    }
};

QTEST_GUILESS_MAIN(TestFlowRows)
#include "tst_flowrows.moc"
