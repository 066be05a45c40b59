#include "design/Typography.h"

#include <QDir>
#include <QFontDatabase>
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
    const bool display = points >= displaySizeFrom;
    switch (design) {
    case FontDesign::monospaced:
        return QStringLiteral("JetBrains Mono");
    case FontDesign::tabularDigits:
        return display ? QStringLiteral("Tidwick Digits Display") : QStringLiteral("Tidwick Digits");
    case FontDesign::standard:
        break;
    }
    return display ? QStringLiteral("Inter Display") : QStringLiteral("Inter");
}

bool loadDigitsFaces()
{
    // The font database needs the GUI application; without one there is
    // nothing to draw with, and nothing is remembered.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    static const bool loaded = [] {
        const QDir faces(QStringLiteral(":/tidwick/fonts"));
        const QStringList files = faces.entryList({QStringLiteral("*.otf")}, QDir::Files);
        bool all = !files.isEmpty();
        for (const QString &file : files) {
            if (QFontDatabase::addApplicationFont(faces.filePath(file)) < 0) {
                qWarning("The figures face %s did not load.", qPrintable(file));
                all = false;
            }
        }
        return all;
    }();
    return loaded;
}

QFont designFont(qreal points, int weight, FontDesign design)
{
    QFont font(fontFamily(design, points));
    if (design == FontDesign::tabularDigits) {
        loadDigitsFaces();
        // The faces hold only what figures need; anything else comes from
        // the text face they were made from.
        font.setFamilies({font.family(), fontFamily(FontDesign::standard, points)});
    }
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
