/*
 * Groups the chart's arc list into layers and paints each layer into its own transparent image.
 * sunburstLayers walks the arcs in order and merges consecutive outer arcs of the same owner,
 * while paintSunburstLayers fills each layer's outline paths into an image just large enough for
 * their bounds, at the window's pixel ratio. Each picture carries its rectangle in the frame and
 * the id of its first arc, which the chart uses to find the layer's opacity.
 */
#include "design/SunburstLayers.h"

#include <QPainter>
#include <cmath>

namespace tidwick {

QList<SunburstLayer> sunburstLayers(const QList<SunburstSegment> &segments)
{
    QList<SunburstLayer> layers;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // An arc is outer when its inner radius reaches the first outer radius.
        const bool outer = segments.at(i).inner >= sunburstOuterRadii[0];
        // Layers being non-empty implies i > 0, so reading i - 1 stays in range. Example: inner A,
        // outer A1, outer A2, inner B gives layers {0,1}, {1,2}, {3,1}.
        const bool sameLayer = !layers.isEmpty() && outer
                               && segments.at(i - 1).inner >= sunburstOuterRadii[0]
                               && segments.at(i - 1).owner == segments.at(i).owner;
        if (sameLayer)
            ++layers.last().count;
        else
            layers.append({i, 1});
    }
    return layers;
}

QList<LayerPicture> paintSunburstLayers(const QList<SunburstSegment> &segments, const QList<SunburstLayer> &layers,
                                        const QList<QColor> &colors, QSizeF size, qreal pixelRatio)
{
    const QRectF frame(QPointF(0, 0), size);
    QList<LayerPicture> pictures;
    pictures.reserve(layers.size());
    for (const SunburstLayer &layer : layers) {
        QList<QPainterPath> paths;
        QRectF bounds;
        for (qsizetype i = layer.first; i < layer.first + layer.count; ++i) {
            paths.append(ringSegmentPath(segments.at(i), frame, sunburstOutlineInset));
            bounds |= paths.last().boundingRect();
        }
        // A layer with empty bounds gets no picture, so there can be fewer pictures than layers;
        // firstId still ties each picture to its arcs.
        if (bounds.isEmpty())
            continue;
        // Whole pixels, with room for the anti-aliased edge.
        const QRectF rect(std::floor(bounds.left()) - 1, std::floor(bounds.top()) - 1,
                          std::ceil(bounds.width()) + 3, std::ceil(bounds.height()) + 3);
        // The image is sized in device pixels: a 40 × 30 point rect at ratio 2 gives 80 × 60.
        QImage image((rect.size() * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-rect.topLeft());
        for (qsizetype i = 0; i < paths.size(); ++i)
            painter.fillPath(paths.at(i), colors.value(layer.first + i));
        painter.end();
        pictures.append({image, rect, segments.at(layer.first).id});
    }
    return pictures;
}

} // namespace tidwick
