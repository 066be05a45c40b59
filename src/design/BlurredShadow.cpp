/*
 * Paints a blurred rounded-rectangle shadow as a Qt Quick painted item. The setters emit
 * shapeChanged only on a real change, and that signal, like width and height changes, schedules a
 * repaint. paint insets the item's rectangle by reach and moves it by the offset. It then fills
 * that shape opaque into an image at the window's pixel ratio, blurs it, and draws it at the
 * colour's alpha.
 */
#include "design/BlurredShadow.h"

#include "design/ArtworkPaths.h"
#include "design/ImageBlur.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace tidwick {

BlurredShadow::BlurredShadow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &BlurredShadow::shapeChanged, this, [this] { update(); });
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void BlurredShadow::change(qreal &field, qreal value)
{
    // Adding 1 to both sides lets qFuzzyCompare match values at or near zero. Changes below its
    // precision are ignored.
    if (qFuzzyCompare(field + 1, value + 1))
        return;
    field = value;
    emit shapeChanged();
}

void BlurredShadow::setRadius(qreal radius) { change(m_radius, radius); }
// A negative blur is stored as 0.
void BlurredShadow::setBlur(qreal blur) { change(m_blur, std::max<qreal>(0, blur)); }
void BlurredShadow::setOffsetX(qreal offset) { change(m_offsetX, offset); }
void BlurredShadow::setOffsetY(qreal offset) { change(m_offsetY, offset); }

void BlurredShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit shapeChanged();
}

qreal BlurredShadow::reach() const
{
    // With blur 8 and offsets (0, 4) this gives ceil(12 + 4) = 16.
    return std::ceil(3 * m_blur / 2 + std::max(std::abs(m_offsetX), std::abs(m_offsetY)));
}

void BlurredShadow::paint(QPainter *painter)
{
    const qreal inset = reach();
    const QRectF shape = boundingRect().adjusted(inset, inset, -inset, -inset).translated(m_offsetX, m_offsetY);
    if (shape.isEmpty() || m_color.alpha() == 0)
        return;
    // Blurred opaque, then laid down at the colour's alpha: faint shadows
    // keep their hue instead of rounding away in 8-bit steps.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    QImage layer((boundingRect().size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter shapePainter(&layer);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        QColor opaque = m_color;
        opaque.setAlpha(255);
        // The radius is capped at half the shorter side of the shape.
        shapePainter.fillPath(continuousRoundedRect(shape, std::min(m_radius, std::min(shape.width(), shape.height()) / 2)),
                              opaque);
    }
    gaussianBlur(layer, m_blur / 2 * ratio);
    painter->setOpacity(m_color.alphaF());
    painter->drawImage(boundingRect(), layer);
}

} // namespace tidwick
