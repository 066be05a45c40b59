/*
 * Packs item sizes into rows greedily in one pass from the first item, then derives from those
 * rows both the overall size and each item's top-left point.
 */
#include "design/FlowRows.h"

#include <algorithm>

namespace tidwick {

QList<FlowRow> flowRows(std::span<const QSizeF> sizes, qreal spacing, qreal maxWidth)
{
    // Starting with one empty row means empty input still yields a single 0x0 row, so flowSize
    // returns 0x0 and flowPositions returns nothing.
    QList<FlowRow> rows(1);
    for (int i = 0; i < int(sizes.size()); ++i) {
        const QSizeF size = sizes[size_t(i)];
        if (!rows.last().indices.isEmpty() && rows.last().width + spacing + size.width() > maxWidth)
            rows.append(FlowRow{});
        FlowRow &row = rows.last();
        row.width += row.indices.isEmpty() ? size.width() : spacing + size.width();
        row.indices.append(i);
        row.height = std::max(row.height, size.height());
    }
    return rows;
}

QSizeF flowSize(std::span<const QSizeF> sizes, qreal spacing, qreal lineSpacing, qreal maxWidth)
{
    const QList<FlowRow> rows = flowRows(sizes, spacing, maxWidth);
    qreal width = 0;
    qreal height = 0;
    for (const FlowRow &row : rows) {
        width = std::max(width, row.width);
        height += row.height;
    }
    // Gaps sit only between rows: three rows get two line spacings.
    height += lineSpacing * std::max<qsizetype>(rows.size() - 1, 0);
    return {width, height};
}

QList<QPointF> flowPositions(std::span<const QSizeF> sizes, qreal spacing, qreal lineSpacing,
                             const QRectF &bounds)
{
    QList<QPointF> positions(qsizetype(sizes.size()));
    qreal y = bounds.top();
    for (const FlowRow &row : flowRows(sizes, spacing, bounds.width())) {
        qreal x = bounds.left();
        for (int index : row.indices) {
            const QSizeF size = sizes[size_t(index)];
            // Example: in a row 30 high, an item 20 high sits 5 below the row's top.
            positions[index] = QPointF(x, y + (row.height - size.height()) / 2);
            x += size.width() + spacing;
        }
        y += row.height + lineSpacing;
    }
    return positions;
}

} // namespace tidwick
