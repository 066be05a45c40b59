#pragma once

#include "design/StorageChart.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

namespace tidwick {

// The sunburst is drawn as layers that fade as a whole: one child's inner
// arc, and that child's outer arcs. All arcs of a layer share an opacity,
// so a change of the hover only changes the layers' opacities and never
// draws an arc again.
struct SunburstLayer {
    qsizetype first = 0;  // the layer's arcs in the segment list
    qsizetype count = 0;
};
QList<SunburstLayer> sunburstLayers(const QList<SunburstSegment> &segments);

// A layer drawn: its picture and where it lies in the chart's frame.
struct LayerPicture {
    QImage image;
    QRectF rect;
    QString firstId;  // the id of the layer's first arc, which names its opacity
};

// The gap the 1.5-pt outline in the window's colour leaves inside each arc.
inline constexpr double sunburstOutlineInset = 0.75;

// Draws each layer's arcs filled with their colour (by segment) at full
// opacity, anti-aliased, inside their outlines, for a frame of `size`
// points at `pixelRatio` pixels per point. Pure, so it runs off the main
// thread.
QList<LayerPicture> paintSunburstLayers(const QList<SunburstSegment> &segments, const QList<SunburstLayer> &layers,
                                        const QList<QColor> &colors, QSizeF size, qreal pixelRatio);

} // namespace tidwick
