/*
 * Paints the strokes that hatchingStrokes returns for the item's current size. Each setter calls
 * update() only when changeProperty reports a change.
 */
#include "design/Hatching.h"
#include "model/PropertyChange.h"

#include "design/ArtworkPaths.h"

#include <QPainter>

namespace tidwick {

Hatching::Hatching(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void Hatching::setColor(const QColor &color)
{
    if (changeProperty(this, m_color, color, &Hatching::colorChanged))
        update();
}

void Hatching::setSpacing(qreal spacing)
{
    if (changeProperty(this, m_spacing, spacing, &Hatching::spacingChanged))
        update();
}

void Hatching::setLineWidth(qreal lineWidth)
{
    if (changeProperty(this, m_lineWidth, lineWidth, &Hatching::lineWidthChanged))
        update();
}

void Hatching::paint(QPainter *painter)
{
    const QList<QLineF> strokes = hatchingStrokes(size(), m_spacing);
    // An empty stroke list leaves the item blank.
    if (strokes.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // Flat caps keep each stroke from running past its end points by half the line width.
    painter->setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter->drawLines(strokes);
}

} // namespace tidwick
