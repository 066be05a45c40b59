#pragma once

#include <QColor>
#include <QImage>

namespace tidwick {

// Blurs a premultiplied ARGB image in place with a Gaussian of standard
// deviation `sigma` device pixels (a separable kernel, edges treated as clear).
void gaussianBlur(QImage &image, qreal sigma);

// The drop shadow of everything drawn in `layer`: its coverage blurred by
// `sigma` device pixels and filled with `color`.
QImage shadowOf(const QImage &layer, const QColor &color, qreal sigma);

} // namespace tidwick
