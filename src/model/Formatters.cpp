#include "model/Formatters.h"

#include <charconv>
#include <cmath>

namespace tidwick {

QString fixedOneDecimal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, 1);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

QString megabytesText(double megabytes)
{
    if (megabytes >= 1000)
        return fixedOneDecimal(megabytes / 1000) + QLatin1String(" GB");
    if (megabytes >= 1)
        return QString::number(std::llround(megabytes)) + QLatin1String(" MB");
    const long long kilobytes = std::max(std::llround(megabytes * 1000), 1LL);
    return QString::number(kilobytes) + QLatin1String(" KB");
}

QString gigabytesText(double gigabytes)
{
    if (gigabytes >= 100)
        return QString::number(std::llround(gigabytes)) + QLatin1String(" GB");
    if (gigabytes != std::trunc(gigabytes))
        return fixedOneDecimal(gigabytes) + QLatin1String(" GB");
    return QString::number(static_cast<long long>(gigabytes)) + QLatin1String(" GB");
}

QString relativeDayText(const std::optional<QDateTime> &date, const QDateTime &now)
{
    if (!date || !date->isValid())
        return QStringLiteral("Never opened");
    const qint64 d = date->toLocalTime().date().daysTo(now.toLocalTime().date());
    if (d <= 0)
        return QStringLiteral("Today");
    if (d == 1)
        return QStringLiteral("Yesterday");
    if (d <= 6)
        return QString::number(d) + QLatin1String(" days ago");
    if (d <= 13)
        return QStringLiteral("Last week");
    if (d <= 29)
        return QString::number(d / 7) + QLatin1String(" weeks ago");
    if (d <= 364)
        return QString::number(d / 30) + QLatin1String(d >= 60 ? " months ago" : " month ago");
    return QString::number(d / 365) + QLatin1String(d >= 730 ? " years ago" : " year ago");
}

namespace {

struct FormatToken {
    QString text;
    bool isField = false;
};

// Splits a date format into runs of one field letter and the literal text
// between them, keeping quoted literals whole.
QList<FormatToken> tokenize(const QString &format)
{
    QList<FormatToken> tokens;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c.isLetter() && c.unicode() < 128) {
            int j = i;
            while (j < format.size() && format.at(j) == c)
                ++j;
            tokens.append({format.mid(i, j - i), true});
            i = j;
            continue;
        }
        int j = i;
        while (j < format.size() && !(format.at(j).isLetter() && format.at(j).unicode() < 128)) {
            if (format.at(j) == QLatin1Char('\'')) {
                const int close = format.indexOf(QLatin1Char('\''), j + 1);
                j = close < 0 ? format.size() : close + 1;
            } else {
                ++j;
            }
        }
        if (!tokens.isEmpty() && !tokens.last().isField)
            tokens.last().text += format.mid(i, j - i);
        else
            tokens.append({format.mid(i, j - i), false});
        i = j;
    }
    return tokens;
}

bool isDropped(const FormatToken &token, bool withYear)
{
    if (!token.isField)
        return false;
    const QChar c = token.text.at(0);
    if (c == QLatin1Char('d') && token.text.size() >= 3)
        return true;  // weekday name
    return !withYear && c == QLatin1Char('y');
}

} // namespace

QString longDateText(const QDate &date, bool withYear, const QLocale &locale)
{
    QList<FormatToken> tokens = tokenize(locale.dateFormat(QLocale::LongFormat));
    // Drop a field with the separator that joins it to its neighbour, so
    // "dddd, MMMM d, yyyy" becomes "MMMM d" and "dddd, d. MMMM yyyy" "d. MMMM".
    for (int i = 0; i < tokens.size();) {
        if (!isDropped(tokens.at(i), withYear)) {
            ++i;
            continue;
        }
        const bool hasNextLiteral = i + 1 < tokens.size() && !tokens.at(i + 1).isField;
        const bool hasPrevLiteral = i > 0 && !tokens.at(i - 1).isField;
        if (i == 0 && hasNextLiteral)
            tokens.removeAt(i + 1);
        else if (hasPrevLiteral)
            tokens.removeAt(--i);
        tokens.removeAt(i);
    }
    QString format;
    for (const FormatToken &token : tokens)
        format += token.text;
    return locale.toString(date, format.trimmed());
}

} // namespace tidwick
