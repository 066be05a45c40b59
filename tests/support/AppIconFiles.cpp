/*
 * Paints fixture application icons with QPainter and encodes them through Qt's icns image writer,
 * then installs one into an app bundle. icnsBytes draws a gradient plate in a 100-unit space
 * scaled to the requested side and leaves the white glyph to paintMark. giveAppIcon adds the icon
 * name to the bundle's Info.plist, rewrites the list in the form it already had, and then writes
 * the icon file beside it.
 */
#include "support/AppIconFiles.h"

#include "platform/PropertyList.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

namespace tidwick::testing {
namespace {

// Draws in the same 100-by-100 space the caller scaled to. The mark is taken modulo 6, so 7 draws
// the same outlined ring as 1; a negative mark leaves a negative remainder and falls through to
// the wave.
void paintMark(QPainter &painter, int mark)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    switch (mark % 6) {
    case 0:
        painter.drawEllipse(QPointF(50, 50), 20, 20);
        break;
    case 1:
        painter.setPen(QPen(QColor(255, 255, 255, 230), 8));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(50, 50), 20, 20);
        break;
    case 2:
        for (int i = 0; i < 3; ++i)
            painter.drawRoundedRect(QRectF(30 + i * 15, 62 - i * 12, 10, 12 + i * 12), 3, 3);
        break;
    case 3:
        painter.drawPolygon(QPolygonF({QPointF(50, 28), QPointF(73, 70), QPointF(27, 70)}));
        break;
    case 4:
        painter.drawPolygon(QPolygonF({QPointF(50, 26), QPointF(74, 50), QPointF(50, 74), QPointF(26, 50)}));
        break;
    default: {
        QPainterPath wave(QPointF(26, 55));
        wave.cubicTo(QPointF(38, 30), QPointF(50, 80), QPointF(74, 45));
        painter.setPen(QPen(QColor(255, 255, 255, 230), 8, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
    }
    }
}

} // namespace

QByteArray icnsBytes(const QColor &color, int mark, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by side/100 lets every coordinate below stay within 0..100: for side 256, the
    // plate's 80-unit width becomes 204.8 pixels.
    painter.scale(side / 100.0, side / 100.0);
    QLinearGradient fill(QPointF(0, 10), QPointF(0, 90));
    fill.setColorAt(0, color.lighter(125));
    fill.setColorAt(1, color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(10, 10, 80, 80), 18, 18);
    paintMark(painter, mark);
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "icns");
    // An empty result means the icns plugin is missing or refused the image, so callers can tell
    // that no icon was made.
    return writer.write(image) ? bytes : QByteArray();
}

QString giveAppIcon(FixtureHome &fx, const QString &bundle, const QByteArray &icns, const QString &name,
                    const QString &key)
{
    const QString plist = bundle + QStringLiteral("/Contents/Info.plist");
    // A missing or unreadable list starts from an empty map, so the icon key is still written.
    QVariantMap info = readPropertyListDictionary(plist).value_or(QVariantMap());
    info.insert(key, name);
    QFile file(plist);
    // The first six bytes choose the form. A file starting with "bplist" is rewritten as binary;
    // anything else, a missing file included, is written as XML.
    const bool binary = file.open(QIODevice::ReadOnly) && file.read(6) == "bplist";
    fx.writePlist(plist, info, binary);
    return fx.writeText(bundle + QStringLiteral("/Contents/Resources/") + name + QStringLiteral(".icns"), icns);
}

} // namespace tidwick::testing
