/*
 * Turns a StorageNode's children into sunburst arcs, finds the arc under a point, builds arc
 * outlines, and makes list rows and size texts that follow the same colour rule. sunburstSegments
 * walks the children clockwise from straight up, and each child's sweep is its share of the node's
 * bytes. sunburstSegmentAt and ringSegmentPath both scale the 360-unit design radii to the frame's
 * shorter side, so one list of segments serves both drawing and hit testing. storageRows names
 * colours by the same child index as the arcs, so a row matches its arc.
 */
#include "design/StorageChart.h"

#include "design/Palette.h"
#include "model/Formatters.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace tidwick {

QString storageColorName(StorageNode::Kind kind, qsizetype index)
{
    // rest and pending children have fixed colours; every other kind cycles through the chart
    // names by index, so the seventh child reuses the first colour.
    switch (kind) {
    case StorageNode::Kind::rest:
        return QStringLiteral("chartSilver");
    case StorageNode::Kind::pending:
        return QStringLiteral("controlFill");
    default: {
        const QStringList &names = chartPaletteNames();
        return names.at(int(index % names.size()));
    }
    }
}

QColor storageColor(StorageNode::Kind kind, qsizetype index, bool dark)
{
    return paletteColor(storageColorName(kind, index), dark);
}

QString storageSizeText(qint64 bytes)
{
    // Decimal gigabytes, rounded to tenths: 1,250,000,000 bytes is 1.25, ×10 is 12.5, which rounds
    // to 13, giving 1.3. Anything under 1,000,000,000 bytes goes to the megabyte text.
    const double gigabytes = double(bytes) / 1'000'000'000.0;
    if (gigabytes >= 1)
        return gigabytesText(std::round(gigabytes * 10) / 10);
    return megabytesText(megabytes(bytes));
}

namespace {

struct Opacities {
    double inner;
    double outer;
};

Opacities opacitiesFor(const QString &child, const std::optional<QString> &hover)
{
    // With no hover, or with this child hovered, the child is at full strength; hovering another
    // child dims it.
    if (!hover || *hover == child)
        return {1.0, 0.55};
    return {0.45, 0.25};
}

SunburstSegment arc(QString id, double start, double sweep, const double (&radii)[2])
{
    SunburstSegment segment;
    segment.id = std::move(id);
    // Both ends move inwards by the inset, so neighbouring arcs leave a gap of twice the inset in
    // radians.
    segment.start = start + sunburstInset;
    segment.end = start + sweep - sunburstInset;
    segment.inner = radii[0];
    segment.outer = radii[1];
    return segment;
}

// The outer arcs of one child, sharing its colour and owner.
void appendOuterArcs(QList<SunburstSegment> &segments, const StorageNode &child, double start, double sweep,
                     const QStringList &childPath, const SunburstSegment &innerArc, double opacity)
{
    // The max with 1 avoids dividing by zero for an empty child. Each grandchild sweeps its share
    // of the child's sweep, and if the grandchildren add up to less than the child, the rest of
    // the sweep stays empty.
    const double childTotal = double(std::max<qint64>(child.bytes, 1));
    double b = start;
    for (const StorageNode &grandchild : child.children) {
        const double gsweep = sweep * (double(grandchild.bytes) / childTotal);
        // A grandchild too narrow to draw still advances b, so the ones after it keep their
        // angles.
        if (gsweep >= sunburstSmallestSweep) {
            SunburstSegment segment = arc(child.name + u'/' + grandchild.name, b, gsweep, sunburstOuterRadii);
            segment.colorName = innerArc.colorName;
            segment.opacity = opacity;
            segment.owner = child.name;
            // A grandchild with no children of its own drills into the child instead.
            segment.drillPath = grandchild.children.isEmpty() ? childPath : childPath + QStringList{grandchild.name};
            segments.append(std::move(segment));
        }
        b += gsweep;
    }
}

} // namespace

QList<SunburstSegment> sunburstSegments(const StorageNode &node, const QStringList &path,
                                        const std::optional<QString> &hover)
{
    QList<SunburstSegment> segments;
    // The same guard against a zero total as for the grandchildren.
    const double total = double(std::max<qint64>(node.bytes, 1));
    // −π/2 points straight up on screen, because y grows downwards.
    double a = -M_PI_2;
    for (qsizetype i = 0; i < node.children.size(); ++i) {
        const StorageNode &child = node.children.at(i);
        const double sweep = double(child.bytes) / total * 2 * M_PI;
        // A skipped child still advances the angle and still uses up its index i, so later
        // children keep both their places and their colours.
        if (sweep < sunburstSmallestSweep) {
            a += sweep;
            continue;
        }
        const Opacities opacity = opacitiesFor(child.name, hover);
        const QStringList childPath = path + QStringList{child.name};
        SunburstSegment inner = arc(child.name, a, sweep, sunburstInnerRadii);
        inner.colorName = storageColorName(child.kind, i);
        inner.opacity = opacity.inner;
        inner.owner = child.name;
        // A child with no children gets no drill path, so a click on its arc does nothing.
        if (!child.children.isEmpty())
            inner.drillPath = childPath;
        segments.append(inner);
        if (!child.children.isEmpty())
            appendOuterArcs(segments, child, a, sweep, childPath, inner, opacity.outer);
        a += sweep;
    }
    return segments;
}

qsizetype sunburstSegmentAt(const QList<SunburstSegment> &segments, QPointF point, QSizeF size)
{
    const double scale = std::min(size.width(), size.height()) / sunburstDesignSize;
    // A zero or negative frame has no chart, so nothing is hit.
    if (scale <= 0)
        return -1;
    const QPointF offset = point - QPointF(size.width() / 2, size.height() / 2);
    // The distance from the centre, in design units, to compare with the segments' radii.
    const double radius = std::hypot(offset.x(), offset.y()) / scale;
    // Arcs run from straight up round to straight up again.
    double angle = std::atan2(offset.y(), offset.x());
    // atan2 returns (−π, π]; angles in the upper-left quadrant gain 2π, so the range becomes
    // [−π/2, 3π/2) and matches arcs that start at straight up.
    if (angle < -M_PI_2)
        angle += 2 * M_PI;
    // The first segment whose radii and angles both contain the point wins.
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const SunburstSegment &s = segments.at(i);
        if (radius >= s.inner && radius <= s.outer && angle >= s.start && angle <= s.end)
            return i;
    }
    return -1;
}

QPainterPath ringSegmentPath(const SunburstSegment &segment, const QRectF &frame, double inset)
{
    const double scale = std::min(frame.width(), frame.height()) / sunburstDesignSize;
    const QPointF centre = frame.center();
    const double span = segment.end - segment.start;
    const double outer = segment.outer * scale - inset;
    double inner = segment.inner * scale + inset;
    // The two radial edges, moved inwards, meet this far from the centre.
    if (inset > 0 && span < M_PI)
        inner = std::max(inner, inset / std::sin(span / 2));
    // An inset that swallows the sector leaves an empty path.
    if (outer <= inner || span <= 0)
        return {};
    const auto square = [&](double r) { return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r); };
    // How far round a radius the moved edges start and end.
    const auto turn = [&](double r) { return inset > 0 ? std::asin(std::min(1.0, inset / r)) : 0.0; };
    // Qt counts degrees anticlockwise on screen; these angles run clockwise.
    const auto degrees = [](double radians) { return -qRadiansToDegrees(radians); };
    const double outerStart = segment.start + turn(outer);
    const double outerEnd = segment.end - turn(outer);
    const double innerStart = segment.start + turn(inner);
    const double innerEnd = segment.end - turn(inner);
    QPainterPath path;
    path.arcMoveTo(square(outer), degrees(outerStart));
    // The outer arc runs clockwise from start to end. The next arcTo first adds a straight line to
    // the inner arc's end, then runs the inner arc back to its start, and closeSubpath adds the
    // last radial edge.
    path.arcTo(square(outer), degrees(outerStart), degrees(outerEnd - outerStart));
    path.arcTo(square(inner), degrees(innerEnd), degrees(innerStart - innerEnd));
    path.closeSubpath();
    return path;
}

const StorageNode &sunburstCentreNode(const StorageNode &node, const std::optional<QString> &hover)
{
    if (hover) {
        // The first child with the hovered name is shown; a name that matches no child falls back
        // to the node.
        for (const StorageNode &child : node.children)
            if (child.name == *hover)
                return child;
    }
    return node;
}

QList<StorageRow> storageRows(const StorageNode &node)
{
    // Starting at 1 keeps the fraction finite when every child has zero bytes: the fraction is
    // then 0, not a division by zero.
    qint64 largest = 1;
    for (const StorageNode &child : node.children)
        largest = std::max(largest, child.bytes);
    QList<StorageRow> rows;
    rows.reserve(node.children.size());
    for (qsizetype i = 0; i < node.children.size(); ++i) {
        const StorageNode &child = node.children.at(i);
        // Index i counts every child, as in sunburstSegments, so each row's colour matches its
        // arc.
        rows.append({child.name, storageSizeText(child.bytes), storageColorName(child.kind, i),
                     double(child.bytes) / double(largest), !child.children.isEmpty(), child.urlText()});
    }
    return rows;
}

QString storageFreeText(const DiskUsage &disk)
{
    // Free space is formatted as is, not rounded to tenths as in storageSizeText.
    return gigabytesText(double(disk.freeBytes) / 1'000'000'000.0) + QStringLiteral(" free on ") + disk.volumeName;
}

QVariantMap StorageChart::centre(const StorageNode &node, const QString &hover) const
{
    // An empty hover string means no hover, so a child with an empty name can never be shown here.
    const StorageNode &shown = sunburstCentreNode(node, hover.isEmpty() ? std::nullopt : std::optional(hover));
    return {{QStringLiteral("name"), shown.name}, {QStringLiteral("sizeText"), storageSizeText(shown.bytes)}};
}

} // namespace tidwick
