#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace tidwick {

// Bytes in decimal megabytes, the unit sizes are kept in once measured.
constexpr double megabytes(qint64 bytes)
{
    return double(bytes) / 1'000'000.0;
}

// The sizes of a list of measured things (anything with `bytes`), summed in
// megabytes item by item.
template <typename List>
double megabytesOf(const List &list)
{
    double total = 0;
    for (const auto &entry : list)
        total += megabytes(entry.bytes);
    return total;
}

// A size given in decimal megabytes: " KB" (never below 1 KB), " MB", or
// "%.1f GB". Independent of the locale.
QString megabytesText(double megabytes);

// "1 item", "3 items".
QString itemCountText(qsizetype count);

// A size given in decimal gigabytes.
QString gigabytesText(double gigabytes);

// A path laid out to wrap only after a "/": an invisible break opportunity
// (U+200B) follows each "/", spaces don't break (U+00A0) and a word joiner
// (U+2060) holds each hyphen to what follows it.
QString pathBreakingAtSlashes(const QString &path);

// "%.1f" exactly as C formats it (exact ties go to even), never localized.
QString fixedOneDecimal(double value);

// Age of a date in calendar days of the local calendar.
QString relativeDayText(const std::optional<QDateTime> &date, const QDateTime &now);

// Day and full month name (and the year when asked) in the locale's order
// and form, without a weekday.
QString longDateText(const QDate &date, bool withYear, const QLocale &locale = QLocale());

// Hours and minutes in the locale's short form, which for some locales
// (the C locale among them) carries seconds too: those are left out.
QString shortTimeText(const QTime &time, const QLocale &locale = QLocale());

} // namespace tidwick
