#include "design/ArtworkPaths.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tidwick {
namespace {

QPainterPath sweepGlyphGridPath()
{
    QPainterPath path;
    path.moveTo(4, 18);
    path.lineTo(15.5, 18);
    path.quadTo(17.5, 18, 17.5, 16);
    path.lineTo(17.5, 8.5);
    path.quadTo(17.5, 7.2, 15.9, 7.7);
    path.lineTo(3.5, 16.2);
    path.quadTo(2.6, 17.6, 4, 18);
    path.closeSubpath();

    path.moveTo(17.5, 11.5);
    path.lineTo(21, 9.5);

    // Crumbs: segments a hundredth of a unit long that round caps turn into dots.
    path.moveTo(2, 12.5);
    path.lineTo(2.01, 12.5);
    path.moveTo(5.5, 10.5);
    path.lineTo(5.51, 10.5);
    return path;
}

// An arc in y-down coordinates: the point at angle a is centre + r(cos a, sin a).
void arcTo(QPainterPath &path, const QPointF &centre, qreal radius, qreal startAngle, qreal endAngle)
{
    constexpr qreal degrees = 180.0 / std::numbers::pi;
    const QRectF bounds(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // QPainterPath measures angles counter-clockwise on screen, hence the signs.
    path.arcTo(bounds, -startAngle * degrees, -(endAngle - startAngle) * degrees);
}

QPainterPath makeLogoGlyphPath()
{
    QPainterPath path;
    path.moveTo(30, 72);
    path.lineTo(72, 72);
    path.quadTo(77, 72, 77, 67);
    path.lineTo(77, 39.5);
    path.quadTo(77, 36.6, 79.4, 34.8);
    path.lineTo(89.55, 26.6);
    arcTo(path, {87.325, 23.75}, 3.6, 0.9079338755365637, -2.2336587780532295);
    path.lineTo(33, 62);
    path.quadTo(25, 68, 30, 72);
    path.closeSubpath();
    return path;
}

// One corner of a continuous rounded rectangle: from `from` (on the first
// edge) to `to` (on the next edge) around the corner point `corner`. A single
// cubic that starts and ends tangent to the edges and passes the diagonal
// where a circular corner of the nominal radius would.
void cornerTo(QPainterPath &path, const QPointF &corner, const QPointF &from, const QPointF &to)
{
    constexpr qreal handle = 0.178; // of the corner's extent, from the corner
    path.cubicTo(corner + (from - corner) * handle, corner + (to - corner) * handle, to);
}

} // namespace

qreal sweepGlyphScale(const QRectF &rect)
{
    return std::min(rect.width(), rect.height()) / glyphGrid;
}

QPainterPath sweepGlyphPath(const QRectF &rect)
{
    static const QPainterPath grid = sweepGlyphGridPath();
    const qreal scale = sweepGlyphScale(rect);
    QTransform fit;
    fit.translate(rect.left(), rect.top());
    fit.scale(scale, scale);
    return fit.map(grid);
}

qreal sweepGlyphStrokeWidth(qreal canvasWidth, qreal lineWidth)
{
    return canvasWidth * lineWidth / glyphGrid;
}

QPainterPath starPath(const QPointF &centre, qreal radius)
{
    const qreal x = centre.x();
    const qreal y = centre.y();
    const qreal r = radius;
    const qreal k = 0.3 * r;
    QPainterPath path;
    path.moveTo(x, y - r);
    path.lineTo(x + k, y - k);
    path.lineTo(x + r, y);
    path.lineTo(x + k, y + k);
    path.lineTo(x, y + r);
    path.lineTo(x - k, y + k);
    path.lineTo(x - r, y);
    path.lineTo(x - k, y - k);
    path.closeSubpath();
    return path;
}

const QPainterPath &logoGlyphPath()
{
    static const QPainterPath path = makeLogoGlyphPath();
    return path;
}

QPainterPath illustrationPanPath(qreal dx)
{
    QPainterPath path;
    path.moveTo(32, 72);
    path.lineTo(72, 72);
    path.quadTo(77, 72, 77, 67);
    path.lineTo(77, 36);
    path.quadTo(77, 30.5, 72, 33);
    path.lineTo(35, 62);
    path.quadTo(27, 68, 32, 72);
    path.closeSubpath();
    return path.translated(dx, 0);
}

QLineF illustrationHandle(qreal dx)
{
    return QLineF(77 + dx, 45, 88 + dx, 39);
}

QPainterPath continuousRoundedRect(const QRectF &rect, qreal radius)
{
    // The eased corner reaches about 1.53 radii along each edge.
    constexpr qreal extent = 1.528665;
    const qreal e = std::clamp(radius * extent, 0.0, std::min(rect.width(), rect.height()) / 2);
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    QPainterPath path;
    if (e <= 0) {
        path.addRect(rect);
        return path;
    }
    path.moveTo(l + e, t);
    path.lineTo(r - e, t);
    cornerTo(path, {r, t}, {r - e, t}, {r, t + e});
    path.lineTo(r, b - e);
    cornerTo(path, {r, b}, {r, b - e}, {r - e, b});
    path.lineTo(l + e, b);
    cornerTo(path, {l, b}, {l + e, b}, {l, b - e});
    path.lineTo(l, t + e);
    cornerTo(path, {l, t}, {l, t + e}, {l + e, t});
    path.closeSubpath();
    return path;
}

QList<QLineF> hatchingStrokes(const QSizeF &size, qreal spacing)
{
    QList<QLineF> strokes;
    if (!(spacing > 0) || size.isEmpty())
        return strokes;
    const qreal w = size.width();
    const qreal h = size.height();
    // Counting steps instead of adding keeps the positions exact.
    for (int i = 0;; ++i) {
        const qreal x = -h + i * spacing;
        if (!(x < w + h))
            break;
        strokes.append(QLineF(x, h, x + h, 0));
    }
    return strokes;
}

} // namespace tidwick

