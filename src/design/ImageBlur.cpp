/*
 * Blurs images with a Gaussian done as two one-dimensional passes, rows and then columns, which
 * together give the full two-dimensional blur. Both entry points work on premultiplied ARGB32.
 * shadowOf first makes a single-colour copy of a layer's alpha shape.
 */
#include "design/ImageBlur.h"

#include <QPainter>
#include <cmath>
#include <vector>

namespace tidwick {
namespace {

std::vector<float> gaussianKernel(qreal sigma)
{
    // Three sigmas hold nearly all of the curve. Sigma 1 gives radius 3 and a 7-tap kernel, and
    // any small sigma still gets radius 1.
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float weight = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[size_t(i + radius)] = weight;
        sum += weight;
    }
    // Normalising to a sum of 1 keeps the colour and opacity of a uniform area unchanged.
    for (float &weight : kernel)
        weight /= sum;
    return kernel;
}

// One pass along rows (or, with `vertical`, along columns).
void blurPass(QImage &image, const std::vector<float> &kernel, bool vertical)
{
    const int radius = int(kernel.size() / 2);
    const int lines = vertical ? image.width() : image.height();
    const int length = vertical ? image.height() : image.width();
    std::vector<QRgb> source(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb & {
            const int x = vertical ? line : i;
            const int y = vertical ? i : line;
            return reinterpret_cast<QRgb *>(image.scanLine(y))[x];
        };
        // The line is copied first so each output reads only unblurred inputs, not pixels already
        // written earlier in this line.
        for (int i = 0; i < length; ++i)
            source[size_t(i)] = pixel(i);
        for (int i = 0; i < length; ++i) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int j = i + k;
                // Taps past the edge are dropped without renormalising, so pixels near the border
                // get less than full weight and fade toward transparent.
                if (j < 0 || j >= length)
                    continue;
                const QRgb value = source[size_t(j)];
                const float weight = kernel[size_t(k + radius)];
                a += weight * float(qAlpha(value));
                r += weight * float(qRed(value));
                g += weight * float(qGreen(value));
                b += weight * float(qBlue(value));
            }
            pixel(i) = qRgba(int(r + 0.5f), int(g + 0.5f), int(b + 0.5f), int(a + 0.5f));
        }
    }
}

} // namespace

void gaussianBlur(QImage &image, qreal sigma)
{
    if (!(sigma > 0) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<float> kernel = gaussianKernel(sigma);
    blurPass(image, kernel, false);
    blurPass(image, kernel, true);
}

QImage shadowOf(const QImage &layer, const QColor &color, qreal sigma)
{
    QImage shadow = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn keeps the layer's alpha but replaces its colour. Using deviceIndependentSize
        // makes the rect cover the whole image at any device pixel ratio.
        painter.fillRect(QRectF(QPointF(0, 0), shadow.deviceIndependentSize()), color);
    }
    gaussianBlur(shadow, sigma);
    return shadow;
}

} // namespace tidwick
