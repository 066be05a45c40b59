#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <span>

namespace tidwick {

// One named colour of the palette with its value for each appearance.
struct PaletteColor {
    const char *name; // without the "Color." prefix: "windowBackground"
    QColor light;
    QColor dark;
};

// Every palette colour, in the order they are documented.
std::span<const PaletteColor> paletteColors();

// The light or dark value of a colour; an invalid QColor for an unknown name.
QColor paletteColor(QStringView name, bool dark);

// The six colours charts cycle through, by name, in order.
const QStringList &chartPaletteNames();

// The chart colour for a series at `position` (any integer, taken modulo six).
QColor chartColor(int position, bool dark);

// The palette for QML. Views read colours through the `Color` singleton, which
// binds to the appearance; this object only answers lookups.
class Palette : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names CONSTANT)
    Q_PROPERTY(QStringList chartNames READ chartNames CONSTANT)
public:
    using QObject::QObject;

    QStringList names() const;
    QStringList chartNames() const { return chartPaletteNames(); }
    Q_INVOKABLE QColor color(const QString &name, bool dark) const { return paletteColor(name, dark); }
};

} // namespace tidwick
