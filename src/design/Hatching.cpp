#include "design/Hatching.h"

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
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void Hatching::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(spacing, m_spacing))
        return;
    m_spacing = spacing;
    emit spacingChanged();
    update();
}

void Hatching::setLineWidth(qreal lineWidth)
{
    if (qFuzzyCompare(lineWidth, m_lineWidth))
        return;
    m_lineWidth = lineWidth;
    emit lineWidthChanged();
    update();
}

void Hatching::paint(QPainter *painter)
{
    const QList<QLineF> strokes = hatchingStrokes(size(), m_spacing);
    if (strokes.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter->drawLines(strokes);
}

} // namespace tidwick
