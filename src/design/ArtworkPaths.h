#pragma once

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QRectF>

namespace tidwick {

// The sweep mark is drawn on a 24-unit grid; the logo and the illustrations
// on a 100-unit grid. Both grids have their origin top-left, y down.
inline constexpr qreal glyphGrid = 24.0;
inline constexpr qreal artworkGrid = 100.0;

// The sweep mark (pan, handle, two crumbs) fitted to `rect`: scaled by the
// smaller side over 24 and kept to the rectangle's top-left corner.
QPainterPath sweepGlyphPath(const QRectF &rect);
qreal sweepGlyphScale(const QRectF &rect);

// The stroke width of a sweep mark drawn in a canvas `canvasWidth` wide, with
// `lineWidth` measured on the 24-unit grid.
qreal sweepGlyphStrokeWidth(qreal canvasWidth, qreal lineWidth);

// A closed four-pointed star with its points up, right, down and left.
QPainterPath starPath(const QPointF &centre, qreal radius);

// The logo's pan and handle as one filled outline, ending in a round cap.
const QPainterPath &logoGlyphPath();

// The filled pan of the illustrations, moved `dx` units to the right (the
// idle pan uses 0, the spotless pan -4).
QPainterPath illustrationPanPath(qreal dx);
QLineF illustrationHandle(qreal dx);

// A rounded rectangle whose corners ease into the edges instead of meeting
// them with a plain circular arc.
QPainterPath continuousRoundedRect(const QRectF &rect, qreal radius);

// Parallel strokes rising to the right at 45 degrees across a w x h area:
// from (x, h) to (x + h, 0) for x = -h, -h + spacing, ... while x < w + h.
// A spacing of 0 or less gives no strokes.
QList<QLineF> hatchingStrokes(const QSizeF &size, qreal spacing);

} // namespace tidwick
