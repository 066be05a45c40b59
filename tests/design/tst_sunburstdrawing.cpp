/*
 * Tests the sunburst chart's drawing and the storage row model behind its list. A small tree is
 * turned into segments by sunburstSegments, grouped into layers by sunburstLayers, outlined by
 * ringSegmentPath and rasterised one layer per picture by paintSunburstLayers. Tests probe a point
 * given by radius and angle around the chart's centre, either against a path or by reading back
 * the pixel colour of the pictures. A separate test walks StorageRowModel through a series of
 * nodes and counts the insert, remove and change signals each step emits. The constants fix a
 * 420-point chart drawn at two image pixels per point.
 */
#include "design/Palette.h"
#include "design/StorageRowModel.h"
#include "design/SunburstLayers.h"

#include <QSignalSpy>
#include <QTest>
#include <QtMath>

using namespace tidwick;

namespace {

// Builds a tree node whose url comes from its name alone, so node("A", 600) has the url "/r/A".
StorageNode node(const QString &name, qint64 bytes, QList<StorageNode> children = {})
{
    StorageNode n;
    n.name = name;
    n.url = QStringLiteral("/r/") + name;
    n.bytes = bytes;
    n.children = std::move(children);
    return n;
}

// A (600, with two children), B (399, a leaf) and C (1 byte, under the
// smallest arc).
StorageNode sampleFolder()
{
    // Children add up to their parent (600 + 399 + 1 = 1000 and 300 + 300 = 600), so A takes 60%
    // of the turn, B 39.9% and C 0.1%. The angles the tests probe follow from these shares, for
    // example A ending 1.2π after twelve o'clock.
    return node("Home", 1000, {node("A", 600, {node("a1", 300), node("a2", 300)}), node("B", 399), node("C", 1)});
}

// The chart is drawn in a side × side square of points.
constexpr double side = 420;
// Image pixels per point, used both to paint the pictures and to read their pixels back.
constexpr double ratio = 2;
// Converts design units to points at this chart size.
constexpr double scale = side / sunburstDesignSize;
// Twelve o'clock in Qt's y-down coordinates, where growing angles run clockwise on screen.
constexpr double twelve = -M_PI_2;

// A point `radius` points from the chart's centre, at `angle` radians.
QPointF at(double radius, double angle)
{
    // The centre is (210, 210), so at(100, twelve) gives (210, 110), 100 points straight up.
    return {side / 2 + radius * std::cos(angle), side / 2 + radius * std::sin(angle)};
}

// The colour the layers leave at `point`, all drawn at full opacity.
QColor drawnAt(const QList<LayerPicture> &pictures, QPointF point)
{
    // Pictures are tried in order, and the first one with a visible pixel at the point decides the
    // colour.
    for (const LayerPicture &picture : pictures) {
        if (!picture.rect.contains(point))
            continue;
        // Moves the point into the picture's own coordinates and then into pixels: a point 10 pt
        // right of the picture's top left reads pixel column 20.
        const QColor colour = picture.image.pixelColor(((point - picture.rect.topLeft()) * ratio).toPoint());
        if (colour.alpha() > 0)
            return colour;
    }
    // Returned when no picture covers the point or every covering pixel is clear.
    return Qt::transparent;
}

} // namespace

class TestSunburstDrawing : public QObject
{
    Q_OBJECT

private slots:
    void layersAreAnInnerArcOrOneChildsOuterArcs()
    {
        const auto segments = sunburstSegments(sampleFolder(), {}, std::nullopt);
        const QList<SunburstLayer> layers = sunburstLayers(segments);
        QCOMPARE(layers.size(), 3);
        // Each pair is (first segment, segment count). The middle layer holds two segments, and
        // pictures() shows that this layer starts at A's child a1.
        const QList<std::pair<qsizetype, qsizetype>> expected{{0, 1}, {1, 2}, {3, 1}};
        for (qsizetype i = 0; i < layers.size(); ++i)
            QCOMPARE(std::pair(layers[i].first, layers[i].count), expected[i]);
        // Two leaves in a row are two layers: each fades with its own hover.
        const auto leaves = sunburstSegments(node("Home", 10, {node("x", 5), node("y", 5)}), {}, std::nullopt);
        QCOMPARE(sunburstLayers(leaves).size(), 2);
    }

    void insetOutline_data()
    {
        QTest::addColumn<double>("radius");  // points
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("inside");
        // The inner ring runs from sunburstInnerRadii[0] to [1], converted to points so that at()
        // can use the values directly.
        const double inner = sunburstInnerRadii[0] * scale;
        const double outer = sunburstInnerRadii[1] * scale;
        // 0.6π after twelve is halfway through A's 1.2π arc.
        const double middle = twelve + 0.6 * M_PI;
        QTest::newRow("middle") << (inner + outer) / 2 << middle << true;
        // A point 0.5 pt in from an edge falls outside the inset path, while 1 pt in falls inside
        // it, so the inset lies between the two.
        QTest::newRow("half the stroke inside the outer edge") << outer - 0.5 << middle << false;
        QTest::newRow("past the stroke, outer edge") << outer - 1 << middle << true;
        QTest::newRow("half the stroke inside the inner edge") << inner + 0.5 << middle << false;
        QTest::newRow("past the stroke, inner edge") << inner + 1 << middle << true;
        // At the start edge (twelve + 0.004) moved inwards by 0.75 pt.
        const double r = 100;
        // At a radius of 100 pt, an angle of 0.5 / r = 0.005 rad is 0.5 pt of arc and 1.0 / r is 1
        // pt, which turns the edge tolerance into angles.
        QTest::newRow("within the stroke of the start edge") << r << twelve + 0.004 + 0.5 / r << false;
        QTest::newRow("past the stroke of the start edge") << r << twelve + 0.004 + 1.0 / r << true;
    }
    void insetOutline()
    {
        QFETCH(double, radius);
        QFETCH(double, angle);
        QFETCH(bool, inside);
        const auto segments = sunburstSegments(sampleFolder(), {}, std::nullopt);
        // Outlines segment 0, the arc these points fall in, within a side × side frame shrunk by
        // sunburstOutlineInset.
        const QPainterPath path = ringSegmentPath(segments[0], QRectF(0, 0, side, side), sunburstOutlineInset);
        QCOMPARE(path.contains(at(radius, angle)), inside);
    }

    // The narrowest arc (0.004 rad) is narrower than the stroke on its two
    // edges: the stroke covers it whole.
    void anArcNarrowerThanItsStrokeIsEmpty()
    {
        SunburstSegment narrow;
        narrow.start = 0;
        narrow.end = 0.004;
        narrow.inner = sunburstOuterRadii[0];
        narrow.outer = sunburstOuterRadii[1];
        const QRectF frame(0, 0, side, side);
        QVERIFY(ringSegmentPath(narrow, frame, sunburstOutlineInset).isEmpty());
        // Without an inset the same arc still has a path, so the emptiness comes from the inset
        // alone.
        QVERIFY(!ringSegmentPath(narrow, frame).isEmpty());
    }

    void pictures_data()
    {
        QTest::addColumn<double>("radius");  // design units
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("colour");  // empty: nothing drawn
        // The expected colour names, read from the palette with the same flag that pictures() uses
        // for each segment.
        const QString a = paletteColor(u"chartAccent", false).name();
        const QString b = paletteColor(u"chartSlate", false).name();
        QTest::newRow("inner arc of A") << 90.0 << twelve + 0.6 * M_PI << a;
        // A child's outer arc is drawn in its parent's colour.
        QTest::newRow("outer arc of A's child") << 140.0 << twelve + 0.3 * M_PI << a;
        QTest::newRow("inner arc of B") << 90.0 << twelve + 1.6 * M_PI << b;
        // 1.2π is where A ends and B begins. The seam between them is left unpainted.
        QTest::newRow("the seam between A and B") << 90.0 << twelve + 1.2 * M_PI << QString();
        // 0.6π is where a1 ends, halfway through A's 1.2π.
        QTest::newRow("the seam between A's children") << 140.0 << twelve + 0.6 * M_PI << QString();
        QTest::newRow("between the rings") << 121.5 << twelve + 0.6 * M_PI << QString();
        QTest::newRow("B has no outer arcs") << 140.0 << twelve + 1.6 * M_PI << QString();
        // Radius 30 lies inside the innermost ring, where nothing is drawn.
        QTest::newRow("the centre") << 30.0 << 0.0 << QString();
    }
    void pictures()
    {
        QFETCH(double, radius);
        QFETCH(double, angle);
        QFETCH(QString, colour);
        const auto segments = sunburstSegments(sampleFolder(), {}, std::nullopt);
        QList<QColor> colours;
        for (const SunburstSegment &s : segments)
            colours.append(paletteColor(s.colorName, false));
        const QList<LayerPicture> pictures =
            paintSunburstLayers(segments, sunburstLayers(segments), colours, QSizeF(side, side), ratio);
        QCOMPARE(pictures.size(), 3);
        QCOMPARE(pictures[1].firstId, "A/a1");
        // Radii in this table are design units, so they are scaled to points before at().
        const QColor drawn = drawnAt(pictures, at(radius * scale, angle));
        if (colour.isEmpty()) {
            QCOMPARE(drawn.alpha(), 0);
        } else {
            // Fully opaque with the exact palette colour: the probe point shows no blending with
            // another layer or with the background.
            QCOMPARE(drawn.alpha(), 255);
            QCOMPARE(drawn.name(), colour);
        }
    }

    // Moving through folders keeps the rows that stay and signals only the
    // difference, so the list keeps its delegates.
    void rowsChangeInPlace()
    {
        StorageRowModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const StorageNode three = sampleFolder();
        const StorageNode two = node("A", 600, {node("a1", 300), node("a2", 300)});
        const StorageNode twoOther = node("A", 600, {node("a1", 300), node("b2", 300)});
        // For example, going from three rows to two changes the first two rows in place and
        // removes the third. Returning to three changes two rows and inserts one.
        const QList<std::pair<StorageNode, std::array<int, 3>>> steps{
            // node, then rows inserted, removed and changed by the step
            {three, {3, 0, 0}}, {two, {0, 1, 2}}, {twoOther, {0, 0, 1}}, {three, {1, 0, 2}}, {node("E", 0), {0, 3, 0}}};
        for (const auto &[next, counts] : steps) {
            // The reset spy is never cleared because it must stay at zero across every step.
            inserted.clear();
            removed.clear();
            changed.clear();
            model.setNode(next);
            // storageRows is the reference the model has to match row by row.
            const QList<StorageRow> rows = storageRows(next);
            QCOMPARE(model.rowCount(), rows.size());
            QCOMPARE(model.count(), rows.size());
            for (int i = 0; i < rows.size(); ++i) {
                const QModelIndex index = model.index(i);
                QCOMPARE(model.data(index, StorageRowModel::NameRole).toString(), rows[i].name);
                QCOMPARE(model.data(index, StorageRowModel::SizeTextRole).toString(), rows[i].sizeText);
                QCOMPARE(model.data(index, StorageRowModel::FractionRole).toDouble(), rows[i].fraction);
                QCOMPARE(model.data(index, StorageRowModel::OpensRole).toBool(), rows[i].opens);
            }
            // rowsInserted and rowsRemoved carry (parent, first, last), so the count is last −
            // first + 1. Only the first emission of a step is read.
            const int insertedRows = inserted.isEmpty() ? 0 : inserted[0][2].toInt() - inserted[0][1].toInt() + 1;
            const int removedRows = removed.isEmpty() ? 0 : removed[0][2].toInt() - removed[0][1].toInt() + 1;
            // dataChanged carries (topLeft, bottomRight, roles), and the count is the span of rows
            // between the two indexes.
            const int changedRows = changed.isEmpty() ? 0
                                                      : changed[0][1].value<QModelIndex>().row()
                                                            - changed[0][0].value<QModelIndex>().row() + 1;
            QCOMPARE(insertedRows, counts[0]);
            QCOMPARE(removedRows, counts[1]);
            QCOMPARE(changedRows, counts[2]);
        }
        QCOMPARE(reset.size(), 0);
    }
};

QTEST_MAIN(TestSunburstDrawing)

#include "tst_sunburstdrawing.moc"
