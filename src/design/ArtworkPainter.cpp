/*
 * Paints the app's vector artwork with QPainter: the logo, two illustrations, the sweep mark, and
 * the menu-bar and tray marks. The logo and the illustrations go through drawOnGrid, which saves
 * the painter, maps the 100-unit grid onto the canvas and restores it afterwards, so each piece
 * draws in grid units. The shapes come from the path functions, and the illustration colours
 * arrive as IllustrationColors. The detailed logo is built in order from the tile, the swoosh, a
 * glyph shadowed through an offscreen device-pixel layer, an outline and a rim. The menu-bar marks
 * are rasterised into transparent premultiplied images, and menuBarIcon keeps them as one cached
 * mask icon.
 */
#include "design/ArtworkPainter.h"

#include "design/ArtworkPaths.h"
#include "design/ImageBlur.h"
#include "design/Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace tidwick {
namespace {

QColor white(qreal alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }
// Channels run 0..255 but alpha is given as 0..1 and rounded to 8 bits: an alpha of 0.38 becomes
// qRound(96.9) = 97.
QColor srgb(int r, int g, int b, qreal alpha = 1) { return QColor(r, g, b, qRound(alpha * 255)); }

QPen roundPen(const QBrush &brush, qreal width, Qt::PenCapStyle cap = Qt::RoundCap,
              Qt::PenJoinStyle join = Qt::RoundJoin)
{
    QPen pen(brush, width, Qt::SolidLine, cap, join);
    // The limit matters only where a MiterJoin is chosen: it caps how far a sharp joint's point
    // may reach, in pen widths, before Qt bevels it.
    pen.setMiterLimit(10);
    return pen;
}

// Draws with the 100-unit grid mapped onto the canvas, antialiased, leaving
// the painter as it was.
template <typename Draw>
void drawOnGrid(QPainter &painter, const QRectF &canvas, Draw draw)
{
    // An empty canvas would give a zero scale, so nothing is drawn and the painter is left
    // untouched.
    if (canvas.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(canvas.topLeft());
    // Each axis scales on its own: a 200 x 100 canvas scales x by 2 and y by 1, so the artwork
    // stretches rather than keeping its aspect.
    painter.scale(canvas.width() / artworkGrid, canvas.height() / artworkGrid);
    draw();
    painter.restore();
}

// (x, y) is the top-left corner of the circle's bounding square, not its centre, and the brush
// fills it with no outline.
void fillCircle(QPainter &painter, qreal x, qreal y, qreal diameter, const QBrush &brush)
{
    QPainterPath circle;
    circle.addEllipse(QRectF(x, y, diameter, diameter));
    painter.fillPath(circle, brush);
}

// --- the logo ---

const QRectF logoTile(8, 8, 84, 84);
constexpr qreal logoTileRadius = 19;
constexpr qreal glyphScale = 0.84; // the glyph grid inside the tile
constexpr qreal glyphTop = 20.9;
constexpr qreal glyphBottom = 72;

// A logo dot: the top-left corner (x, y) of its bounding square and its diameter d, in glyph-grid
// units.
struct Crumb {
    qreal x, y, d;
};
constexpr Crumb logoCrumbs[] = {{18.4, 64.4, 7.2}, {11.6, 57.6, 4.8}, {21.2, 54.2, 3.6}, {9.4, 68.4, 3.2}};

QBrush glyphShading()
{
    // The gradient spans the glyph's own height in glyph coordinates, so it follows the glyph
    // whatever the canvas size, and it pads with its end colours outside that band.
    QLinearGradient shading(0, glyphTop, 0, glyphBottom);
    shading.setColorAt(0, white(0.97));
    shading.setColorAt(1, srgb(255, 235, 221, 0.72));
    return shading;
}

void paintLogoTile(QPainter &painter, bool detailed)
{
    const QPainterPath tile = continuousRoundedRect(logoTile, logoTileRadius);
    // The body darkens outward from a point near the lower right, and the highlight brightens the
    // upper left, fading to transparent by 55% of its radius.
    QRadialGradient body(QPointF(73.5, 79.4), 84);
    body.setColorAt(0, srgb(255, 138, 76));
    body.setColorAt(0.55, srgb(202, 53, 0));
    body.setColorAt(1, srgb(126, 34, 0));
    painter.fillPath(tile, body);
    if (detailed) {
        QRadialGradient highlight(QPointF(31.5, 14.7), 75.6);
        highlight.setColorAt(0, white(0.5));
        highlight.setColorAt(0.55, white(0));
        painter.fillPath(tile, highlight);
    }
}

void paintSwoosh(QPainter &painter)
{
    QPainterPath swoosh;
    // The open curve is stroked. Its copy, moved 3.5 right and 3.5 up, is filled (the fill closes
    // the curve with a chord) and then stroked again.
    swoosh.moveTo(8, 64);
    swoosh.quadTo(16, 80, 32, 73);
    painter.strokePath(swoosh, roundPen(white(0.35), 1.6, Qt::RoundCap, Qt::MiterJoin));
    const QPainterPath lens = swoosh.translated(3.5, -3.5);
    painter.fillPath(lens, white(0.22));
    painter.strokePath(lens, roundPen(white(0.4), 0.6, Qt::SquareCap, Qt::MiterJoin));
}

void paintGlyphAndCrumbs(QPainter &painter, qreal glyphOpacity)
{
    const QBrush shading = glyphShading();
    painter.save();
    // The opacity is restored before the crumbs, so only the glyph takes glyphOpacity. The crumbs
    // draw at the painter's prior opacity with the same shading.
    painter.setOpacity(glyphOpacity);
    painter.fillPath(logoGlyphPath(), shading);
    painter.restore();
    for (const Crumb &crumb : logoCrumbs)
        fillCircle(painter, crumb.x, crumb.y, crumb.d, shading);
}

// The glyph and crumbs with their warm drop shadow, drawn through a layer in
// device pixels because the shadow is of what was drawn, not of a shape.
void paintShadowedGlyph(QPainter &painter)
{
    constexpr qreal shadowBlur = 1.8;
    constexpr qreal shadowOffset = 1.8;
    const QTransform toDevice = painter.deviceTransform();
    // This is the transform's linear scale, the square root of its area scale. A uniform scale by
    // 3 has determinant 9 and gives 3, which converts the blur and the offset from glyph units to
    // device pixels.
    const qreal unitsToPixels = std::sqrt(std::abs(toDevice.determinant()));
    // The glyph grid plus a 10-unit margin on each side, mapped to device pixels and rounded
    // outward, leaves room for the shadow to spread.
    const QRect bounds = toDevice.mapRect(QRectF(-10, -10, 120, 120)).toAlignedRect();
    if (bounds.isEmpty())
        return;

    QImage layer(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        // The device transform is shifted by the layer's top-left corner, so glyph coordinates
        // land on the same pixels they would have on the device.
        layerPainter.setTransform(toDevice * QTransform::fromTranslate(-bounds.x(), -bounds.y()));
        paintGlyphAndCrumbs(layerPainter, 0.88);
    }
    QImage shadow = shadowOf(layer, srgb(107, 28, 0, 0.38), shadowBlur / 2 * unitsToPixels);

    const qreal ratio = painter.device()->devicePixelRatioF();
    layer.setDevicePixelRatio(ratio);
    shadow.setDevicePixelRatio(ratio);
    // bounds is in device pixels, but the images are drawn below in logical coordinates, so both
    // images carry the ratio and the origin is divided by it. On a 2x screen a layer at pixel (40,
    // 20) is drawn at (20, 10).
    const QPointF origin = QPointF(bounds.topLeft()) / ratio;
    painter.save();
    // With the grid scale dropped, the images are placed 1:1 and not scaled a second time.
    painter.resetTransform();
    // The shadow goes down first, shifted down by the offset, and the glyph layer is drawn over
    // it.
    painter.drawImage(origin + QPointF(0, shadowOffset * unitsToPixels / ratio), shadow);
    painter.drawImage(origin, layer);
    painter.restore();
}

void paintGlyphOutline(QPainter &painter)
{
    QLinearGradient edge(0, glyphTop, 0, glyphBottom);
    edge.setColorAt(0, white(1));
    edge.setColorAt(1, white(0.15));
    painter.strokePath(logoGlyphPath(), roundPen(edge, 0.9, Qt::SquareCap, Qt::MiterJoin));
}

void paintRim(QPainter &painter)
{
    // The inset is 0.4, half of the 0.8 stroke, so the stroke lies just inside the tile's edge.
    // The corner radius drops by the same 0.4, from 19 to 18.6.
    const QRectF rim = logoTile.adjusted(0.4, 0.4, -0.4, -0.4);
    QLinearGradient light(0, rim.top(), 0, rim.bottom());
    light.setColorAt(0, white(0.85));
    light.setColorAt(0.45, white(0.08));
    light.setColorAt(1, white(0.35));
    painter.strokePath(continuousRoundedRect(rim, 18.6), roundPen(light, 0.8, Qt::SquareCap, Qt::MiterJoin));
}

// --- the illustrations ---

void paintPan(QPainter &painter, qreal dx, const IllustrationColors &colors)
{
    painter.fillPath(illustrationPanPath(dx), colors.accent);
    // The handle shares the pan's accent colour as a 7-unit stroke with round caps.
    painter.setPen(roundPen(colors.accent, 7, Qt::RoundCap, Qt::MiterJoin));
    painter.drawLine(illustrationHandle(dx));
}

QColor withAlpha(QColor color, qreal alpha)
{
    // The existing alpha is scaled rather than replaced: a colour at alpha 0.8 taken to 0.5 ends
    // at 0.4.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

} // namespace

IllustrationColors IllustrationColors::forAppearance(bool dark)
{
    // Each role is looked up in the light or dark palette, in the struct's member order.
    return {paletteColor(u"warmBackground", dark), paletteColor(u"accent", dark),
            paletteColor(u"onAccent", dark), paletteColor(u"warmForeground", dark),
            paletteColor(u"chartSlate", dark)};
}

void paintSweepGlyph(QPainter &painter, const QRectF &canvas, const QColor &color, qreal lineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke width scales lineWidth from the 24-unit grid by the canvas width, so a 48-wide
    // canvas with lineWidth 2 strokes at 4.
    painter.strokePath(sweepGlyphPath(canvas), roundPen(color, sweepGlyphStrokeWidth(canvas.width(), lineWidth)));
    painter.restore();
}

void paintAppLogo(QPainter &painter, const QRectF &canvas, bool detailed)
{
    drawOnGrid(painter, canvas, [&] {
        // The tile's transform is kept so that the rim can return to tile coordinates after the
        // glyph transform below.
        const QTransform tileTransform = painter.transform();
        paintLogoTile(painter, detailed);
        painter.translate(logoTile.topLeft());
        painter.scale(glyphScale, glyphScale);
        // The plain logo has no swoosh, shadow, outline or rim. Returning here leaves the painter
        // in glyph coordinates, which drawOnGrid's restore undoes.
        if (!detailed) {
            paintGlyphAndCrumbs(painter, 1.0);
            return;
        }
        paintSwoosh(painter);
        // The shadowed glyph needs the glyph transform to be in place, because it reads the device
        // transform to size its layer.
        paintShadowedGlyph(painter);
        paintGlyphOutline(painter);
        painter.setTransform(tileTransform);
        paintRim(painter);
    });
}

void paintIdleIllustration(QPainter &painter, const QRectF &canvas, const IllustrationColors &colors)
{
    drawOnGrid(painter, canvas, [&] {
        fillCircle(painter, 10, 8, 88, colors.warmBackground);
        paintPan(painter, 0, colors);
        painter.setPen(roundPen(withAlpha(colors.onAccent, 0.35), 1.6, Qt::RoundCap, Qt::MiterJoin));
        painter.drawLine(QLineF(40, 66, 70, 66));
        fillCircle(painter, 20.6, 64.6, 6.8, colors.warmForeground);
        fillCircle(painter, 14.7, 58.7, 4.6, colors.chartSlate);
        fillCircle(painter, 23.3, 55.3, 3.4, withAlpha(colors.accent, 0.6));
        fillCircle(painter, 12.4, 68.4, 3.2, withAlpha(colors.warmForeground, 0.7));
    });
}

void paintSpotlessIllustration(QPainter &painter, const QRectF &canvas, const IllustrationColors &colors)
{
    drawOnGrid(painter, canvas, [&] {
        fillCircle(painter, 6, 8, 88, colors.warmBackground);
        paintPan(painter, -4, colors);
        painter.fillPath(starPath({24, 35}, 5), colors.warmForeground);
        painter.fillPath(starPath({82, 25.2}, 3.2), colors.chartSlate);
    });
}

bool drawMenuBarIcon(QPainter *painter, const QRectF &rect)
{
    if (!painter || !painter->isActive())
        return false;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(sweepGlyphPath(rect.adjusted(0.5, 0.5, -0.5, -0.5)), roundPen(Qt::black, 1.6));
    painter->restore();
    return true;
}

QImage trayMarkImage(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // scale relates the image to the 18-point design: 36 pixels give 2.
    const qreal scale = pixels / menuBarIconSize;
    // Inset so that the halo stays inside the square.
    const QPainterPath path = sweepGlyphPath(QRectF(0, 0, pixels, pixels).adjusted(1.6 * scale, 1.6 * scale,
                                                                                  -1.6 * scale, -1.6 * scale));
    // The floors keep small marks legible. At 16 pixels (scale about 0.89) the line is 1.6 and the
    // halo is floored to 1.0. At 36 pixels the line is 3.6 and the halo 1.8.
    const qreal line = std::max(1.5, 1.8 * scale);
    const qreal halo = std::max(1.0, 0.9 * scale);
    // The halo is the same path stroked wider and first, so halo width shows on each side of the
    // fill drawn over it.
    painter.strokePath(path, roundPen(QColor::fromRgba(trayMarkHalo), line + 2 * halo));
    painter.strokePath(path, roundPen(QColor::fromRgba(trayMarkFill), line));
    return image;
}

QImage menuBarIconImage(qreal devicePixelRatio)
{
    // Rounded up so the image covers all 18 points: a ratio of 1.25 gives ceil(22.5) = 23 pixels.
    const int pixels = int(std::ceil(menuBarIconSize * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in points, and the mark is drawn into the 18 x 18
    // rectangle.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawMenuBarIcon(&painter, QRectF(0, 0, menuBarIconSize, menuBarIconSize));
    return image;
}

const QIcon &menuBarIcon()
{
    // The icon is built on the first call, and later calls return the same object.
    static const QIcon icon = [] {
        QIcon built;
        built.addPixmap(QPixmap::fromImage(menuBarIconImage(1)));
        built.addPixmap(QPixmap::fromImage(menuBarIconImage(2)));
        built.setIsMask(true);
        return built;
    }();
    return icon;
}

} // namespace tidwick
