#include "design/Typography.h"

#include <QGuiApplication>
#include <QScreen>

namespace tidwick {
namespace {

// QFont turns points into pixels with the primary screen's logical DPI; the
// layout works in pixels, so a size in points is converted back.
qreal logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 0;
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

QString fontFamily(FontDesign design, qreal points)
{
    if (design == FontDesign::monospaced)
        return QStringLiteral("JetBrains Mono");
    return points >= displaySizeFrom ? QStringLiteral("Inter Display") : QStringLiteral("Inter");
}

QFont designFont(qreal points, int weight, FontDesign design)
{
    QFont font(fontFamily(design, points));
    font.setStyleHint(design == FontDesign::monospaced ? QFont::Monospace : QFont::SansSerif);
    font.setPointSizeF(points * 72.0 / logicalDpi());
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return font;
}

QFont Typography::smallMonospaced()
{
    static const QFont font = designFont(11, QFont::Normal, FontDesign::monospaced);
    return font;
}

} // namespace tidwick
