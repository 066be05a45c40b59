#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <limits>
#include <span>

namespace tidwick {

// One line of a flow: the positions of its items, their widths plus the gaps
// between them, and the tallest item's height.
struct FlowRow {
    QList<int> indices;
    qreal width = 0;
    qreal height = 0;
};

inline constexpr qreal unlimitedWidth = std::numeric_limits<qreal>::infinity();

// Items left to right, a new row when the current one holds an item and the
// next would make it wider than `maxWidth`. Always at least one row; an item
// wider than `maxWidth` sits alone on its row.
QList<FlowRow> flowRows(std::span<const QSizeF> sizes, qreal spacing, qreal maxWidth);

// The size the flow needs when offered `maxWidth` (unlimitedWidth when no
// width is offered): the widest row, and the rows' heights with `lineSpacing`
// between them.
QSizeF flowSize(std::span<const QSizeF> sizes, qreal spacing, qreal lineSpacing, qreal maxWidth);

// The top-left corner of each item laid out in `bounds`, shorter items
// centred vertically in their row.
QList<QPointF> flowPositions(std::span<const QSizeF> sizes, qreal spacing, qreal lineSpacing,
                             const QRectF &bounds);

} // namespace tidwick
