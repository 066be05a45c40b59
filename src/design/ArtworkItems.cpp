/*
 * Qt Quick items that paint artwork with QPainter. The square-artwork items work out a centred
 * square frame and pass it to the painting functions. Illustrations repaint whenever the shared
 * Appearance flips, and the menu-bar icon tints a prepared image. The corner cap fills what lies
 * outside a quarter ellipse. Setters go through changeProperty and repaint only when it returns
 * true.
 */
#include "design/ArtworkItems.h"
#include "model/PropertyChange.h"

#include "design/Appearance.h"
#include "design/ArtworkPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace tidwick {

SquareArtwork::SquareArtwork(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SquareArtwork::setSize(qreal size)
{
    if (changeProperty(this, m_size, size, &SquareArtwork::sizeChanged)) {
        // A size of 0 gives an implicit size of 0, and frame then falls back to the item's smaller
        // side.
        setImplicitSize(size, size);
        update();
    }
}

QRectF SquareArtwork::frame() const
{
    // A 200 x 100 item without a size gets a 100-unit frame at (50, 0); with size 40 the frame is
    // at (80, 30).
    const qreal side = m_size > 0 ? m_size : std::min(width(), height());
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

SweepGlyph::SweepGlyph(QQuickItem *parent)
    : SquareArtwork(parent)
{
}

void SweepGlyph::setLineWidth(qreal lineWidth)
{
    if (changeProperty(this, m_lineWidth, lineWidth, &SweepGlyph::lineWidthChanged))
        update();
}

void SweepGlyph::setColor(const QColor &color)
{
    if (changeProperty(this, m_color, color, &SweepGlyph::colorChanged))
        update();
}

void SweepGlyph::paint(QPainter *painter)
{
    paintSweepGlyph(*painter, frame(), m_color, m_lineWidth);
}

AppLogo::AppLogo(QQuickItem *parent)
    : SquareArtwork(parent)
{
}

void AppLogo::setDetailed(bool detailed)
{
    if (changeProperty(this, m_detailed, detailed, &AppLogo::detailedChanged))
        update();
}

void AppLogo::paint(QPainter *painter)
{
    paintAppLogo(*painter, frame(), m_detailed);
}

Illustration::Illustration(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // With this item as the context, the connection ends when the item is destroyed.
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
}

void IdleIllustration::paint(QPainter *painter)
{
    paintIdleIllustration(*painter, boundingRect(), IllustrationColors::forAppearance(Appearance::instance()->isDark()));
}

void SpotlessIllustration::paint(QPainter *painter)
{
    paintSpotlessIllustration(*painter, boundingRect(),
                              IllustrationColors::forAppearance(Appearance::instance()->isDark()));
}

MenuBarIcon::MenuBarIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(menuBarIconSize, menuBarIconSize);
}

void MenuBarIcon::setColor(const QColor &color)
{
    if (changeProperty(this, m_color, color, &MenuBarIcon::colorChanged))
        update();
}

void MenuBarIcon::paint(QPainter *painter)
{
    // The item may be painted at a higher resolution through the painter's
    // transform rather than the device's pixel ratio; match whichever it is.
    const qreal ratio = std::max<qreal>(1, painter->deviceTransform().m11());
    QImage image = menuBarIconImage(ratio);
    {
        QPainter tint(&image);
        // SourceIn keeps the image's alpha and replaces its colour, so the mark keeps its shape
        // and takes m_color.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRectF(0, 0, menuBarIconSize, menuBarIconSize), m_color);
    }
    // The icon is centred at its own size inside a larger item.
    const QPointF origin((width() - menuBarIconSize) / 2, (height() - menuBarIconSize) / 2);
    painter->drawImage(origin, image);
}

CornerCap::CornerCap(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CornerCap::setCorner(int corner)
{
    if (changeProperty(this, m_corner, corner, &CornerCap::cornerChanged))
        update();
}

void CornerCap::setColor(const QColor &color)
{
    if (changeProperty(this, m_color, color, &CornerCap::colorChanged))
        update();
}

void CornerCap::paint(QPainter *painter)
{
    const qreal w = width();
    const qreal h = height();
    // The arc's centre is the cap's corner that points into the card.
    const QPointF centres[] = {{w, h}, {0, h}, {0, 0}, {w, 0}};
    // Out-of-range corners clamp, so 7 draws as bottom-left and -1 as top-left.
    const QPointF centre = centres[std::clamp(m_corner, 0, 3)];
    QPainterPath outside;
    outside.addRect(boundingRect());
    QPainterPath inside;
    // An ellipse centred on the inner corner, with radii equal to the cap's width and height,
    // reaches the cap's two far edges, so subtracting it leaves only the area outside the curve.
    inside.addEllipse(centre, w, h);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outside.subtracted(inside), m_color);
}

} // namespace tidwick
