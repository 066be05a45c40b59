/*
 * Arranges the visible children in wrapping rows by way of flowSize and flowPositions. Every
 * trigger (a setter, a child added or removed, a child's size or visibility change, a new width)
 * only calls polish(), so any number of changes in a frame cost one updatePolish, which measures
 * the children, sets the implicit size and then places them.
 */
#include "design/FlowLayout.h"
#include "model/PropertyChange.h"

#include "design/FlowRows.h"

namespace tidwick {

FlowLayout::FlowLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void FlowLayout::setSpacing(qreal spacing)
{
    if (changeProperty(this, m_spacing, spacing, &FlowLayout::spacingChanged))
        polish();
}

void FlowLayout::setLineSpacing(qreal lineSpacing)
{
    if (changeProperty(this, m_lineSpacing, lineSpacing, &FlowLayout::lineSpacingChanged))
        polish();
}

QSizeF FlowLayout::idealSize(const QQuickItem *item)
{
    // Each axis falls back on its own: implicitWidth 0 with width 40 measures as 40 wide, whatever
    // the implicit height is.
    const qreal w = item->implicitWidth() > 0 ? item->implicitWidth() : item->width();
    const qreal h = item->implicitHeight() > 0 ? item->implicitHeight() : item->height();
    return {w, h};
}

void FlowLayout::watch(QQuickItem *child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
    // Children without an implicit size are measured by the size they were given.
    connect(child, &QQuickItem::widthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::heightChanged, this, &QQuickItem::polish);
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Drops every connection watch made from the removed child to this layout, so the child no
        // longer triggers polishes here.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Wrapping and placement depend only on width, so a change of height alone needs no new
    // layout.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayout::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

QList<QQuickItem *> FlowLayout::laidOutChildren() const
{
    QList<QQuickItem *> children;
    for (QQuickItem *child : childItems()) {
        if (child->isVisible())
            children.append(child);
    }
    return children;
}

void FlowLayout::updatePolish()
{
    const QList<QQuickItem *> children = laidOutChildren();
    QList<QSizeF> sizes;
    sizes.reserve(children.size());
    for (const QQuickItem *child : children)
        sizes.append(idealSize(child));

    // Example: three 50x20 children, spacing 8 and line spacing 8, at width 120. One line is 166
    // wide. Fitted, the third wraps (108 + 58 > 120), giving height 20 + 8 + 20 = 48, so the
    // implicit size is 166x48. With no width yet, the fitted height is the single-line height.
    const QSizeF oneLine = flowSize(sizes, m_spacing, m_lineSpacing, unlimitedWidth);
    const qreal offered = width() > 0 ? width() : unlimitedWidth;
    const QSizeF fitted = flowSize(sizes, m_spacing, m_lineSpacing, offered);
    setImplicitSize(oneLine.width(), fitted.height());

    // With no width, the children are placed on one row as wide as the single-line measure.
    const QRectF bounds(0, 0, width() > 0 ? width() : oneLine.width(), height());
    const QList<QPointF> positions = flowPositions(sizes, m_spacing, m_lineSpacing, bounds);
    for (int i = 0; i < children.size(); ++i)
        children[i]->setPosition(positions[i]);
}

} // namespace tidwick
