/*
 * Holds the palette as one static table of named colours, each with a light and a dark value, and
 * answers every lookup by searching that table in order. paletteColor matches a name and picks the
 * value for the appearance. chartColor maps any integer position onto the six chart names and
 * looks each one up by name, so a chart name missing from the table would give an invalid colour.
 * Palette gives QML the names from the same table.
 */
#include "design/Palette.h"

#include <array>

namespace tidwick {
namespace {

// Channels are 0–255 integers scaled to the 0–1 floats fromRgbF takes; alpha is already a fraction
// and defaults to opaque.
QColor rgb(int r, int g, int b, double alpha = 1.0)
{
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(alpha));
}

// Translucent black or white, for fills and borders that only tint whatever lies beneath them.
QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, float(alpha)); }
QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

// The accent and the first chart colour are one value under two names.
QColor accentLight() { return rgb(202, 53, 0); }
QColor accentDark() { return rgb(255, 110, 50); }

// The template size must equal the 31 entries listed. The function-local static is built once, on
// first call, and lives to the end of the program.
const std::array<PaletteColor, 31> &table()
{
    static const std::array<PaletteColor, 31> colors{{
        {"windowBackground", rgb(251, 251, 250), rgb(29, 30, 30)},
        {"textPrimary", rgb(29, 29, 31), rgb(241, 241, 242)},
        {"textSecondary", rgb(100, 100, 106), rgb(164, 166, 169)},
        {"textTertiary", rgb(142, 142, 147), rgb(128, 131, 134)},
        {"separator", black(0.075), white(0.08)},
        {"cardBackground", rgb(255, 255, 255), rgb(38, 40, 40)},
        {"cardBorder", black(0.07), white(0.07)},
        {"hoverFill", black(0.035), white(0.04)},
        {"controlFill", black(0.065), white(0.09)},
        {"segmentSelection", rgb(255, 255, 255), white(0.16)},
        {"selectionFill", rgb(202, 53, 0, 0.10), rgb(255, 110, 50, 0.18)},
        {"accent", accentLight(), accentDark()},
        {"accentWash", rgb(202, 53, 0, 0.09), rgb(255, 110, 50, 0.15)},
        {"onAccent", rgb(255, 255, 255), rgb(42, 12, 0)},
        {"warmBackground", rgb(246, 238, 221), rgb(55, 49, 42)},
        {"warmForeground", rgb(138, 106, 51), rgb(230, 204, 155)},
        {"checkBorder", black(0.24), white(0.30)},
        {"safeBackground", rgb(22, 150, 80, 0.11), rgb(74, 222, 128, 0.14)},
        {"safeForeground", rgb(19, 122, 67), rgb(110, 231, 155)},
        {"regeneratesBackground", rgb(110, 110, 125, 0.11), rgb(170, 170, 185, 0.15)},
        {"regeneratesForeground", rgb(85, 85, 95), rgb(194, 194, 204)},
        {"reviewBackground", rgb(244, 233, 209), rgb(230, 200, 145, 0.14)},
        {"reviewForeground", rgb(122, 88, 32), rgb(232, 203, 146)},
        {"progressTrack", black(0.06), white(0.07)},
        {"panelBackground", rgb(245, 245, 243), rgb(34, 36, 36)},
        {"chartAccent", accentLight(), accentDark()},
        {"chartPeach", rgb(242, 154, 110), rgb(255, 173, 133)},
        {"chartSlate", rgb(95, 127, 160), rgb(127, 156, 188)},
        {"chartGreen", rgb(47, 191, 113), rgb(79, 208, 138)},
        {"chartGrey", rgb(167, 173, 178), rgb(127, 134, 139)},
        {"chartSilver", rgb(207, 210, 212), rgb(86, 92, 96)},
    }};
    return colors;
}

} // namespace

// The span views the static array itself, so it stays valid for the program's life.
std::span<const PaletteColor> paletteColors()
{
    return table();
}

QColor paletteColor(QStringView name, bool dark)
{
    // Linear search in table order, case-sensitive; if a name appeared twice the first entry would
    // win.
    for (const PaletteColor &entry : table()) {
        if (name == QLatin1StringView(entry.name))
            return dark ? entry.dark : entry.light;
    }
    // A default-constructed QColor is invalid, which callers can test with isValid().
    return {};
}

const QStringList &chartPaletteNames()
{
    // The cycle order is not the table order: peach comes fourth here but second in the table.
    static const QStringList names{
        QStringLiteral("chartAccent"), QStringLiteral("chartSlate"), QStringLiteral("chartGreen"),
        QStringLiteral("chartPeach"),  QStringLiteral("chartGrey"),  QStringLiteral("chartSilver"),
    };
    return names;
}

QColor chartColor(int position, bool dark)
{
    const auto &names = chartPaletteNames();
    const int count = int(names.size());
    // The double modulo keeps negative positions in range, since % keeps the sign of the dividend:
    // -1 % 6 is -1, plus 6 is 5, and 5 % 6 is 5, the last name; 7 gives 1.
    return paletteColor(names.at(((position % count) + count) % count), dark);
}

// Builds a fresh list on each call, in table order.
QStringList Palette::names() const
{
    QStringList result;
    for (const PaletteColor &entry : table())
        result.append(QString::fromLatin1(entry.name));
    return result;
}

} // namespace tidwick
