/*
 * Resolves palette colours by name for the current appearance and forwards the appearance's
 * darkChanged as changed. chartPalette collects chartColor for each chart palette name, in order.
 */
#include "design/ColorScheme.h"

#include "design/Appearance.h"
#include "design/Palette.h"

namespace tidwick {

ColorScheme::ColorScheme(QObject *parent)
    : QObject(parent)
{
    connect(Appearance::instance(), &Appearance::darkChanged, this, &ColorScheme::changed);
}

bool ColorScheme::dark() const
{
    return Appearance::instance()->isDark();
}

QColor ColorScheme::resolve(const QString &name) const
{
    return paletteColor(name, dark());
}

QVariantList ColorScheme::chartPalette() const
{
    QVariantList colors;
    for (int position = 0; position < chartPaletteNames().size(); ++position)
        colors.append(chartColor(position));
    return colors;
}

QColor ColorScheme::chartColor(int position) const
{
    return tidwick::chartColor(position, dark());
}

} // namespace tidwick
