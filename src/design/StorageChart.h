#pragma once

#include "model/DiskUsage.h"
#include "model/StorageNode.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace tidwick {

// The storage map's shared rules: the colour and size text of a node, the
// sunburst's arcs and where the pointer is among them, and the rows of the
// biggest-items list.

// The palette colour of the child at `index` of its parent's children: the
// index counts every child, drawn or not, so a skipped one shifts nothing.
QString storageColorName(StorageNode::Kind kind, qsizetype index);
QColor storageColor(StorageNode::Kind kind, qsizetype index, bool dark);

// Gigabytes to one decimal from 1 GB up, otherwise the megabyte text.
QString storageSizeText(qint64 bytes);

// One arc of the sunburst. Angles in radians from the positive x axis,
// growing clockwise on screen; radii on a 360-unit design square.
struct SunburstSegment {
    QString id;  // "child" or "child/grandchild"
    double start = 0;
    double end = 0;
    double inner = 0;
    double outer = 0;
    QString colorName;
    double opacity = 1;
    QString owner;                         // the inner-ring child it belongs to
    std::optional<QStringList> drillPath;  // none: a click does nothing

    bool operator==(const SunburstSegment &) const = default;
};

inline constexpr double sunburstDesignSize = 360;
inline constexpr double sunburstInnerRadii[2] = {64, 120};
inline constexpr double sunburstOuterRadii[2] = {123, 164};
inline constexpr double sunburstSmallestSweep = 0.012;  // narrower children leave their gap
inline constexpr double sunburstInset = 0.004;          // at either end of every arc

// The arcs of `node`: each child's inner arc followed by its children's outer
// arcs. `path` is the path of `node` itself; an arc's drill path extends it.
QList<SunburstSegment> sunburstSegments(const StorageNode &node, const QStringList &path,
                                        const std::optional<QString> &hover);

// The segment whose ring sector holds `point` in a chart drawn in a frame of
// `size`, or -1 over the centre, a gap or the corners.
qsizetype sunburstSegmentAt(const QList<SunburstSegment> &segments, QPointF point, QSizeF size);

// The outline of an annular sector in `frame`: the outer arc clockwise, the
// inner arc back, closed. With an `inset` (in the frame's units) every edge
// moves that far inwards, parallel to itself, as a stroke of twice that
// width in the background's colour would leave it; a sector too narrow for
// that leaves an empty path.
QPainterPath ringSegmentPath(const SunburstSegment &segment, const QRectF &frame, double inset = 0);

// What the chart's centre names: the hovered child, else the node itself.
const StorageNode &sunburstCentreNode(const StorageNode &node, const std::optional<QString> &hover);

// One row of the biggest-items list.
struct StorageRow {
    QString name;
    QString sizeText;
    QString colorName;
    double fraction = 0;  // of the largest sibling
    bool opens = false;   // has children, so a click opens it
    QString url;          // empty for the made-up nodes

    bool operator==(const StorageRow &) const = default;
};
QList<StorageRow> storageRows(const StorageNode &node);

// "88 GB free on Data".
QString storageFreeText(const DiskUsage &disk);

// The rules for QML, as the singleton `StorageChart`.
class StorageChart : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // { name, sizeText } of the centre; an empty hover is none.
    Q_INVOKABLE QVariantMap centre(const tidwick::StorageNode &node, const QString &hover) const;
    Q_INVOKABLE QString freeText(const tidwick::DiskUsage &disk) const { return storageFreeText(disk); }
};

} // namespace tidwick
