#pragma once

#include <QFont>
#include <QObject>

namespace tidwick {

// The application's type families: a sans-serif for text (with its display
// cut from 20 points up), the same with tabular digits for figures, and a
// monospaced one for paths.
enum class FontDesign { standard, monospaced, tabularDigits };

inline constexpr qreal displaySizeFrom = 20.0;

// The family used for a design and size.
QString fontFamily(FontDesign design, qreal points);

// Adds the faces for figures from the resources to the font database, once
// per process; true when every one of them is there. designFont and the
// QML singleton `Fonts` call it, so nothing else needs to; main calls it
// early only so that the first window's fonts are resolved once.
bool loadDigitsFaces();

// A font `points` tall in layout units (one point is one device-independent
// pixel), at a weight from 100 to 900 (400 regular, 700 bold).
QFont designFont(qreal points, int weight, FontDesign design = FontDesign::standard);

// The one place views get fonts from, as the QML singleton `Fonts`:
// `Fonts.system(17, Font.Bold)`, `Fonts.smallMonospaced`.
class Typography : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QFont smallMonospaced READ smallMonospaced CONSTANT)
public:
    explicit Typography(QObject *parent = nullptr) : QObject(parent) { loadDigitsFaces(); }

    // The monospaced font at 11 points, regular weight.
    static QFont smallMonospaced();

    Q_INVOKABLE QFont system(qreal points, int weight = QFont::Normal) const
    {
        return designFont(points, weight);
    }
    Q_INVOKABLE QFont monospaced(qreal points, int weight = QFont::Normal) const
    {
        return designFont(points, weight, FontDesign::monospaced);
    }
    // The system font with digits of one width ("monospaced digits"), for
    // figures that change as they count or stand in columns; `tracking` as
    // for tracked().
    Q_INVOKABLE QFont digits(qreal points, int weight = QFont::Normal, qreal tracking = 0) const
    {
        QFont font = designFont(points, weight, FontDesign::tabularDigits);
        if (tracking != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
        return font;
    }
    // The system font with `tracking` points between letters (negative tightens).
    Q_INVOKABLE QFont tracked(qreal points, int weight, qreal tracking) const
    {
        QFont font = designFont(points, weight);
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
        return font;
    }
};

} // namespace tidwick
