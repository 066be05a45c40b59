#include "app/GenericAppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tidwick {

QImage genericAppIcon(int side)
{
    // A side below one still yields a 1 by 1 image, so the painter has a valid device.
    QImage image(qMax(side, 1), qMax(side, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(image.width() / 100.0, image.height() / 100.0);

    // The plate sits inside the square with a margin, as real icons do.
    const QRectF plate(10, 10, 80, 80);
    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    fill.setColorAt(0, QColor(236, 238, 242));
    fill.setColorAt(1, QColor(206, 211, 219));
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.8));
    painter.setBrush(fill);
    painter.drawRoundedRect(plate, 18, 18);

    const QColor tiles[] = {QColor(142, 152, 168), QColor(165, 174, 188), QColor(165, 174, 188),
                            QColor(142, 152, 168)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(tiles[i]);
        // Tiles of 19 units with a 4-unit gap start at 29 and 52, so the block spans 29 to 71,
        // centred on 50 like the plate's 10 to 90; the darker pair falls on one diagonal.
        painter.drawRoundedRect(QRectF(29 + (i % 2) * 23, 29 + (i / 2) * 23, 19, 19), 5, 5);
    }
    return image;
}

} // namespace tidwick
