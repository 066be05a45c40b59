/*
 * Qt Test cases for the storage view. They cover the colour and size-text helpers and
 * sunburstSegments, which turns a StorageNode tree into an inner ring of children and an outer
 * ring of grandchildren. They also cover hit testing and outlines of those arcs, grouping arcs
 * into layers and rasterising them, the rows listed beside the chart, and StorageRowModel, which
 * applies those rows in place. Most cases share one sample folder. Radii are in design units that
 * are scaled by side / sunburstDesignSize to the frame. Twelve o'clock is at -π/2, and because y
 * grows downwards, growing angles turn clockwise on screen.
 */
#include "design/Palette.h"
#include "design/StorageChart.h"
#include "design/StorageRowModel.h"
#include "design/SunburstLayers.h"

#include <QSignalSpy>
#include <QTest>
#include <QtMath>

using namespace tidwick;

namespace {

using Kind = StorageNode::Kind;

// Only folders and files get a url ("/r/" plus the name), so rest, system and pending nodes keep
// an empty url, as the "Other items" row expects.
StorageNode node(const QString &name, qint64 bytes, QList<StorageNode> children = {}, Kind kind = Kind::folder)
{
    StorageNode n;
    n.name = name;
    if (kind == Kind::folder || kind == Kind::file)
        n.url = QStringLiteral("/r/") + name;
    n.kind = kind;
    n.bytes = bytes;
    n.children = std::move(children);
    return n;
}

// A folder of 1000 bytes: A (600, with a leaf and a folder inside), B (399, a
// leaf) and C (1 byte, under the smallest arc).
StorageNode sampleFolder()
{
    return node("Home", 1000,
                {node("A", 600, {node("a1", 300), node("a2", 300, {node("deep", 300)})}), node("B", 399),
                 node("C", 1)});
}

// Gives "no hover" the exact optional type that the data columns and sunburstSegments take.
std::optional<QString> none()
{
    return std::nullopt;
}

// Linear search by id; the pointer points into the list passed in, so it is only valid while that
// list lives unchanged.
const SunburstSegment *segmentNamed(const QList<SunburstSegment> &segments, const QString &id)
{
    for (const SunburstSegment &s : segments)
        if (s.id == id)
            return &s;
    return nullptr;
}

// A point at `radius` design units and `angle` radians in a frame of `side`.
QPointF polar(double side, double radius, double angle)
{
    // Scaling by side / sunburstDesignSize makes a given design radius hit the same arc whatever
    // the frame side.
    const double scale = side / sunburstDesignSize;
    return {side / 2 + radius * scale * std::cos(angle), side / 2 + radius * scale * std::sin(angle)};
}

// Frame side in points and device pixel ratio shared by the inset and picture cases; twelve is
// twelve o'clock, since y grows downwards.
constexpr double side = 420;
constexpr double ratio = 2;
constexpr double scale = side / sunburstDesignSize;
constexpr double twelve = -M_PI_2;

// A point `radius` points from the chart's centre, at `angle` radians.
QPointF at(double radius, double angle)
{
    // Unlike polar, the radius here is already in points, not design units.
    return {side / 2 + radius * std::cos(angle), side / 2 + radius * std::sin(angle)};
}

// The colour the layers leave at `point`, all drawn at full opacity.
QColor drawnAt(const QList<LayerPicture> &pictures, QPointF point)
{
    // Pictures are searched in list order and the first one with a non-transparent pixel wins. A
    // point becomes an image pixel by subtracting the picture's origin and multiplying by the
    // ratio, e.g. (250, 210) in a picture at (200, 200) reads pixel (100, 20).
    for (const LayerPicture &picture : pictures) {
        if (!picture.rect.contains(point))
            continue;
        const QColor colour = picture.image.pixelColor(((point - picture.rect.topLeft()) * ratio).toPoint());
        if (colour.alpha() > 0)
            return colour;
    }
    return Qt::transparent;
}

} // namespace

// Registers the optional types so they can be QTest data columns and QVariant values.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QStringList>)

class TestStorageChart : public QObject
{
    Q_OBJECT
private slots:
    // Folders and files take the six chart colours by index and wrap at six. System kinds follow
    // their position too: 3 is peach and 8 wraps to 2, green. Rest at index 0 is silver, and
    // pending at index 2 is controlFill.
    void colours_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("first folder") << Kind::folder << 0 << "chartAccent";
        QTest::newRow("second") << Kind::file << 1 << "chartSlate";
        QTest::newRow("sixth") << Kind::folder << 5 << "chartSilver";
        QTest::newRow("seventh starts over") << Kind::folder << 6 << "chartAccent";
        QTest::newRow("system by position") << Kind::system << 3 << "chartPeach";
        QTest::newRow("system data by position") << Kind::systemData << 8 << "chartGreen";
        QTest::newRow("other items") << Kind::rest << 0 << "chartSilver";
        QTest::newRow("measuring") << Kind::pending << 2 << "controlFill";
    }
    void colours()
    {
        QFETCH(Kind, kind);
        QFETCH(int, index);
        QFETCH(QString, name);
        QCOMPARE(storageColorName(kind, index), name);
        // The name must also resolve to a valid dark colour.
        QVERIFY(storageColor(kind, index, true).isValid());
    }

    // Sizes use decimal units, with 10^9 bytes to the GB. Below 100 they keep one decimal, from
    // 100 up they show whole numbers, and a trailing .0 is dropped. 999.6 MB rounds to 1000 MB
    // without switching to GB, 99.96 GB rounds to 100 GB, and zero bytes still shows 1 KB.
    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounded to a tenth") << qint64(1'250'000'000) << "1.3 GB";
        QTest::newRow("just under a gigabyte") << qint64(999'600'000) << "1000 MB";
        QTest::newRow("a whole hundred and more") << qint64(150'000'000'000) << "150 GB";
        QTest::newRow("rounds up to 100") << qint64(99'960'000'000) << "100 GB";
        QTest::newRow("exactly one") << qint64(1'000'000'000) << "1 GB";
        QTest::newRow("nothing") << qint64(0) << "1 KB";
        QTest::newRow("megabytes") << qint64(512'400'000) << "512 MB";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(storageSizeText(bytes), text);
    }

    // Both a childless folder and one whose children total zero bytes give no arcs, so no angle is
    // ever divided by a zero total.
    void noArcsWithoutChildrenOrBytes_data()
    {
        QTest::addColumn<StorageNode>("folder");
        QTest::newRow("no children") << node("Empty", 5'000'000'000);
        QTest::newRow("zero bytes") << node("Zero", 0, {node("a", 0), node("b", 0)});
    }
    void noArcsWithoutChildrenOrBytes()
    {
        QFETCH(StorageNode, folder);
        QVERIFY(sunburstSegments(folder, {}, none()).isEmpty());
    }

    // A lone child fills the inner ring from 64 to 120 design units, minus 0.004 rad at each end,
    // which leaves a notch at twelve; a leaf has no drill path.
    void aSingleChildIsAFullRingWithItsNotch()
    {
        const auto segments = sunburstSegments(node("Root", 80, {node("Only", 80)}), {}, none());
        QCOMPARE(segments.size(), 1);
        QCOMPARE(segments[0].start, -M_PI_2 + 0.004);
        QCOMPARE(segments[0].end, 3 * M_PI_2 - 0.004);
        QCOMPARE(segments[0].inner, 64.0);
        QCOMPARE(segments[0].outer, 120.0);
        QCOMPARE(segments[0].drillPath, std::nullopt);
    }

    void childrenTakeTheirShareAndTinyOnesLeaveAGap()
    {
        // C (1 of 1000 bytes) comes first here: it is skipped but its angle is kept.
        StorageNode folder = sampleFolder();
        // Moves C to the front so its angle comes before A's.
        folder.children.move(2, 0);
        const auto segments = sunburstSegments(folder, {}, none());
        QCOMPARE(segments.first().id, "A");
        // With 1000 bytes on a full turn, the 1-byte child C takes 2π/1000 rad.
        const double tiny = 2 * M_PI / 1000;
        QCOMPARE(segments.first().start, -M_PI_2 + tiny + 0.004);
        // The colour of A counts the skipped child.
        QCOMPARE(segments.first().colorName, "chartSlate");
        const SunburstSegment *b = segmentNamed(segments, "B");
        QVERIFY(b);
        // B starts after C's share and A's 0.6 of the turn, plus the inset, and its end inset
        // closes the turn at 2π − 0.004.
        QCOMPARE(b->start, -M_PI_2 + tiny + 0.6 * 2 * M_PI + 0.004);
        QCOMPARE(b->end, -M_PI_2 + 2 * M_PI - 0.004);
        QVERIFY(!segmentNamed(segments, "C"));
    }

    // The outer ring shows the children of inner arcs that have children. A's a1 and a2 split A's
    // span between radii 123 and 164, with a 0.008 rad gap made of two 0.004 insets. They carry A
    // as owner and A's colour. The leaf B gets no outer arcs, and the third-level node deep is not
    // drawn.
    void outerArcsFollowTheirChild()
    {
        const auto segments = sunburstSegments(sampleFolder(), {}, none());
        QStringList ids;
        for (const SunburstSegment &s : segments)
            ids.append(s.id);
        QCOMPARE(ids, (QStringList{"A", "A/a1", "A/a2", "B"}));
        const SunburstSegment &a1 = segments[1];
        const SunburstSegment &a2 = segments[2];
        QCOMPARE(a1.inner, 123.0);
        QCOMPARE(a1.outer, 164.0);
        QCOMPARE(a1.start, segments[0].start);
        QCOMPARE(a2.end, segments[0].end);
        QCOMPARE(a2.start - a1.end, 0.008);
        QCOMPARE(a1.owner, "A");
        QCOMPARE(a1.colorName, segments[0].colorName);
    }

    void aGrandchildUnderTheCutLeavesItsGap()
    {
        // 0.1 % of the child's angle (itself the whole ring) is under 0.012 rad.
        const StorageNode folder = node("Root", 1000, {node("A", 1000, {node("tiny", 1), node("big", 999)})});
        const auto segments = sunburstSegments(folder, {}, none());
        QCOMPARE(segments.size(), 2);
        QCOMPARE(segments[1].id, "A/big");
        // tiny is dropped, yet big starts 2π/1000 past the start of A's raw span, then the 0.004
        // inset.
        QCOMPARE(segments[1].start, -M_PI_2 + 2 * M_PI / 1000 + 0.004);
    }

    // With no hover, inner arcs show at 1.0 and outer arcs at 0.55. Hovering an inner child keeps
    // its owner's arcs and dims every other arc, inner to 0.45 and outer to 0.25. An id that
    // matches no inner arc, such as a1, dims every arc.
    void hoverDimsEveryOtherOwner_data()
    {
        QTest::addColumn<std::optional<QString>>("hover");
        QTest::addColumn<QList<double>>("opacities");  // A, A/a1, A/a2, B
        QTest::newRow("none") << none() << QList<double>{1.0, 0.55, 0.55, 1.0};
        QTest::newRow("A") << std::optional<QString>("A") << QList<double>{1.0, 0.55, 0.55, 0.45};
        QTest::newRow("B") << std::optional<QString>("B") << QList<double>{0.45, 0.25, 0.25, 1.0};
        QTest::newRow("no such child") << std::optional<QString>("a1") << QList<double>{0.45, 0.25, 0.25, 0.45};
    }
    void hoverDimsEveryOtherOwner()
    {
        QFETCH(std::optional<QString>, hover);
        QFETCH(QList<double>, opacities);
        QList<double> shown;
        for (const SunburstSegment &s : sunburstSegments(sampleFolder(), {}, hover))
            shown.append(s.opacity);
        QCOMPARE(shown, opacities);
    }

    // With the current path ["Users"], an inner folder arc opens that folder and an inner leaf
    // opens nothing. An outer leaf opens its inner parent, and an outer folder opens down to
    // itself.
    void drillPaths_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<std::optional<QStringList>>("drill");
        QTest::newRow("inner arc of a folder") << "A" << std::optional<QStringList>({"Users", "A"});
        QTest::newRow("inner arc of a leaf") << "B" << std::optional<QStringList>();
        QTest::newRow("outer arc of a leaf opens its child") << "A/a1" << std::optional<QStringList>({"Users", "A"});
        QTest::newRow("outer arc of a folder opens two levels")
            << "A/a2" << std::optional<QStringList>({"Users", "A", "a2"});
    }
    void drillPaths()
    {
        QFETCH(QString, id);
        QFETCH(std::optional<QStringList>, drill);
        const auto segments = sunburstSegments(sampleFolder(), {"Users"}, none());
        const SunburstSegment *segment = segmentNamed(segments, id);
        QVERIFY(segment);
        QCOMPARE(segment->drillPath, drill);
    }

    // Each point is given in design units and tried at two frame sides, to show that hit testing
    // scales with the frame. A's middle is halfway through its 0.6 of the turn, and B's is halfway
    // through its 0.399 after A's 1.2π. The inner ring covers radii 64 to 120 and the outer ring
    // 123 to 164. Insets, gaps, the notch, the centre and the corner hit nothing.
    void hitTest_data()
    {
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("id");  // empty: nothing there
        const double aMiddle = -M_PI_2 + 0.6 * M_PI;
        const double bMiddle = -M_PI_2 + 1.2 * M_PI + 0.399 * M_PI;
        for (const double side : {360.0, 420.0}) {
            const QByteArray at = side == 360 ? "design size: " : "screen size: ";
            QTest::newRow(at + "inner ring") << side << 90.0 << aMiddle << "A";
            QTest::newRow(at + "inner edge") << side << 64.01 << aMiddle << "A";
            QTest::newRow(at + "inside the inner edge") << side << 63.9 << aMiddle << "";
            QTest::newRow(at + "outer edge of the inner ring") << side << 119.99 << bMiddle << "B";
            QTest::newRow(at + "between the rings") << side << 121.5 << aMiddle << "";
            QTest::newRow(at + "outer ring") << side << 140.0 << -M_PI_2 + 0.3 * M_PI << "A/a1";
            QTest::newRow(at + "outside the outer ring") << side << 164.2 << aMiddle << "";
            QTest::newRow(at + "outer arcs' gap") << side << 140.0 << -M_PI_2 + 0.6 * M_PI << "";
            QTest::newRow(at + "gap between children") << side << 90.0 << -M_PI_2 + 1.2 * M_PI << "";
            QTest::newRow(at + "notch at twelve") << side << 90.0 << -M_PI_2 + 0.002 << "";
            QTest::newRow(at + "just past the notch") << side << 90.0 << -M_PI_2 + 0.006 << "A";
            QTest::newRow(at + "left of twelve") << side << 90.0 << -M_PI_2 - 0.006 << "";
            QTest::newRow(at + "centre") << side << 0.0 << 0.0 << "";
            QTest::newRow(at + "corner") << side << 250.0 << M_PI_4 << "";
        }
    }
    void hitTest()
    {
        QFETCH(double, side);
        QFETCH(double, radius);
        QFETCH(double, angle);
        QFETCH(QString, id);
        // C (1 byte) leaves a gap before twelve o'clock.
        const auto segments = sunburstSegments(sampleFolder(), {}, none());
        const qsizetype found = sunburstSegmentAt(segments, polar(side, radius, angle), QSizeF(side, side));
        // A negative index means no segment and is compared as an empty id.
        QCOMPARE(found < 0 ? QString() : segments[found].id, id);
    }

    // A single full ring's only gap is the 0.004 rad notch on each side of twelve. So a point
    // 0.006 left of twelve, where the arc wraps past -π/2, still hits it, and one 0.002 left falls
    // in the notch.
    void aFullRingTakesThePointerJustLeftOfTwelve()
    {
        const auto segments = sunburstSegments(node("Root", 80, {node("Only", 80)}), {}, none());
        QCOMPARE(sunburstSegmentAt(segments, polar(360, 90, -M_PI_2 - 0.006), QSizeF(360, 360)), 0);
        QCOMPARE(sunburstSegmentAt(segments, polar(360, 90, -M_PI_2 - 0.002), QSizeF(360, 360)), -1);
    }

    void outlineIsTheRingSector()
    {
        const auto segments = sunburstSegments(sampleFolder(), {}, none());
        const QRectF frame(0, 0, 420, 420);
        const QPainterPath a = ringSegmentPath(segments[0], frame);
        // A point inside A at radius 90 is in the path; points at 60 (inside 64), at 125 (past
        // 120) and in B's span at 1.3π are not.
        QVERIFY(a.contains(polar(420, 90, -M_PI_2 + 0.6 * M_PI)));
        QVERIFY(!a.contains(polar(420, 60, -M_PI_2 + 0.6 * M_PI)));
        QVERIFY(!a.contains(polar(420, 125, -M_PI_2 + 0.6 * M_PI)));
        QVERIFY(!a.contains(polar(420, 90, -M_PI_2 + 1.3 * M_PI)));
        // A full ring leaves its notch open.
        const auto ring = sunburstSegments(node("Root", 80, {node("Only", 80)}), {}, none());
        const QPainterPath full = ringSegmentPath(ring[0], frame);
        QVERIFY(full.contains(polar(420, 90, M_PI_2)));
        QVERIFY(!full.contains(polar(420, 90, -M_PI_2)));
        // The full ring's bounding box spans its outer diameter, 2 × 120 design units scaled by
        // 420 / 360, i.e. 280 points.
        QVERIFY(qAbs(full.boundingRect().width() - 2 * 120 * 420 / 360.0) < 0.01);
    }

    // The centre names the hovered inner child. It falls back to the folder itself with no hover
    // or when the id is not one of its direct children, as for deep.
    void centreNamesTheHoveredChild_data()
    {
        QTest::addColumn<std::optional<QString>>("hover");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no hover") << none() << "Home";
        QTest::newRow("a child") << std::optional<QString>("B") << "B";
        QTest::newRow("no such child") << std::optional<QString>("deep") << "Home";
    }
    void centreNamesTheHoveredChild()
    {
        QFETCH(std::optional<QString>, hover);
        QFETCH(QString, shown);
        QCOMPARE(sunburstCentreNode(sampleFolder(), hover).name, shown);
    }

    // Fractions are relative to the largest child, not to the folder: 2.5 GB is 1.0, so 1 GB is
    // 0.4 and 500 MB is 0.2. Only the child with children of its own opens. The rest entry keeps
    // silver and an empty url, and rows keep the children's order.
    void rowsAreRelativeToTheLargestChild()
    {
        const StorageNode folder = node("Home", 4'000'000'000,
                                        {node("Movies", 1'000'000'000, {node("film", 1'000'000'000)}),
                                         node("notes.txt", 500'000'000, {}, Kind::file),
                                         node("Other items", 2'500'000'000, {}, Kind::rest)});
        const QList<StorageRow> rows = storageRows(folder);
        const QList<StorageRow> expected{
            {"Movies", "1 GB", "chartAccent", 0.4, true, "/r/Movies"},
            {"notes.txt", "500 MB", "chartSlate", 0.2, false, "/r/notes.txt"},
            {"Other items", "2.5 GB", "chartSilver", 1.0, false, ""},
        };
        QCOMPARE(rows, expected);
        // A folder without children lists no rows; one whose children are all zero bytes still
        // lists them, with fraction 0.
        QVERIFY(storageRows(node("Empty", 20'000'000)).isEmpty());
        // Nothing but zero-byte children: no division by zero.
        QCOMPARE(storageRows(node("Zero", 0, {node("z", 0)})).first().fraction, 0.0);
    }

    // Free space follows the size-text rules: 137.2 GB is past 100 and so shows as 137 GB, while
    // 12.34 GB keeps one decimal, 12.3 GB.
    void freeText()
    {
        DiskUsage disk;
        disk.volumeName = QStringLiteral("Macintosh HD");
        disk.freeBytes = 137'200'000'000;
        QCOMPARE(storageFreeText(disk), "137 GB free on Macintosh HD");
        disk.freeBytes = 12'340'000'000;
        QCOMPARE(storageFreeText(disk), "12.3 GB free on Macintosh HD");
    }

    // Layers are (first index, count) runs: each inner arc alone, and the outer arcs of one child
    // together. So A is {0, 1}, A's two outer arcs are {1, 2} and B is {3, 1}.
    void layersAreAnInnerArcOrOneChildsOuterArcs()
    {
        const auto segments = sunburstSegments(sampleFolder(), {}, std::nullopt);
        const QList<SunburstLayer> layers = sunburstLayers(segments);
        QCOMPARE(layers.size(), 3);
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
        // Radii here are in points: the edges of the inner ring scaled to the 420-point frame.
        const double inner = sunburstInnerRadii[0] * scale;
        const double outer = sunburstInnerRadii[1] * scale;
        const double middle = twelve + 0.6 * M_PI;
        QTest::newRow("middle") << (inner + outer) / 2 << middle << true;
        // A point 0.5 pt inside an edge falls outside the inset path, and one 1 pt inside falls
        // within it.
        QTest::newRow("half the stroke inside the outer edge") << outer - 0.5 << middle << false;
        QTest::newRow("past the stroke, outer edge") << outer - 1 << middle << true;
        QTest::newRow("half the stroke inside the inner edge") << inner + 0.5 << middle << false;
        QTest::newRow("past the stroke, inner edge") << inner + 1 << middle << true;
        // At the start edge (twelve + 0.004) moved inwards by 0.75 pt.
        const double r = 100;
        // At radius 100, an angle of 0.5 / r or 1 / r rad past the start edge is an arc length of
        // 0.5 or 1 pt.
        QTest::newRow("within the stroke of the start edge") << r << twelve + 0.004 + 0.5 / r << false;
        QTest::newRow("past the stroke of the start edge") << r << twelve + 0.004 + 1.0 / r << true;
    }
    void insetOutline()
    {
        QFETCH(double, radius);
        QFETCH(double, angle);
        QFETCH(bool, inside);
        const auto segments = sunburstSegments(sampleFolder(), {}, std::nullopt);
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
        // Without the inset, the same arc still has an outline, so the emptiness comes from the
        // inset alone.
        QVERIFY(!ringSegmentPath(narrow, frame).isEmpty());
    }

    // Radii are in design units and are scaled when sampling. A named colour means an opaque pixel
    // of that light colour, and an empty one a transparent pixel. Outer arcs use their owner's
    // colour, while seams, the ring gap, the centre and the space past a leaf stay clear.
    void pictures_data()
    {
        QTest::addColumn<double>("radius");  // design units
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("colour");  // empty: nothing drawn
        const QString a = paletteColor(u"chartAccent", false).name();
        const QString b = paletteColor(u"chartSlate", false).name();
        QTest::newRow("inner arc of A") << 90.0 << twelve + 0.6 * M_PI << a;
        QTest::newRow("outer arc of A's child") << 140.0 << twelve + 0.3 * M_PI << a;
        QTest::newRow("inner arc of B") << 90.0 << twelve + 1.6 * M_PI << b;
        QTest::newRow("the seam between A and B") << 90.0 << twelve + 1.2 * M_PI << QString();
        QTest::newRow("the seam between A's children") << 140.0 << twelve + 0.6 * M_PI << QString();
        QTest::newRow("between the rings") << 121.5 << twelve + 0.6 * M_PI << QString();
        QTest::newRow("B has no outer arcs") << 140.0 << twelve + 1.6 * M_PI << QString();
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
        // Colours are given per segment in segment order. One picture comes back per layer, three
        // for the sample, each naming the id of its first segment.
        const QList<LayerPicture> pictures =
            paintSunburstLayers(segments, sunburstLayers(segments), colours, QSizeF(side, side), ratio);
        QCOMPARE(pictures.size(), 3);
        QCOMPARE(pictures[1].firstId, "A/a1");
        const QColor drawn = drawnAt(pictures, at(radius * scale, angle));
        if (colour.isEmpty()) {
            QCOMPARE(drawn.alpha(), 0);
        } else {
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
        // From Home's A, B, C to A's a1, a2, one row is removed and two are rewritten. Changing a2
        // to b2 rewrites one row. Going back to three inserts one and rewrites two, and an empty
        // node removes all three.
        const QList<std::pair<StorageNode, std::array<int, 3>>> steps{
            // node, then rows inserted, removed and changed by the step
            {three, {3, 0, 0}}, {two, {0, 1, 2}}, {twoOther, {0, 0, 1}}, {three, {1, 0, 2}}, {node("E", 0), {0, 3, 0}}};
        for (const auto &[next, counts] : steps) {
            inserted.clear();
            removed.clear();
            changed.clear();
            model.setNode(next);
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
            // Only the first signal of each kind is measured. rowsInserted and rowsRemoved carry
            // (parent, first, last), so their count is last − first + 1; dataChanged carries the
            // top-left and bottom-right indexes.
            const int insertedRows = inserted.isEmpty() ? 0 : inserted[0][2].toInt() - inserted[0][1].toInt() + 1;
            const int removedRows = removed.isEmpty() ? 0 : removed[0][2].toInt() - removed[0][1].toInt() + 1;
            const int changedRows = changed.isEmpty() ? 0
                                                      : changed[0][1].value<QModelIndex>().row()
                                                            - changed[0][0].value<QModelIndex>().row() + 1;
            QCOMPARE(insertedRows, counts[0]);
            QCOMPARE(removedRows, counts[1]);
            QCOMPARE(changedRows, counts[2]);
        }
        // None of these steps resets the model, even when the rows drop to none.
        QCOMPARE(reset.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStorageChart)

#include "tst_storagechart.moc"
