/*
 * Turns sizes, counts, ages, times and dates into display text. Size and count text never depends
 * on the locale: it uses std::to_chars and fixed English words. Long dates ask ICU for the
 * locale's own pattern and fall back to a fixed Qt format when any ICU step fails. Short times use
 * Qt's locale format with the seconds cut out. Path text gets invisible marks so it wraps only
 * after slashes.
 */
#include "model/Formatters.h"

#include <QRegularExpression>
#include <charconv>
#include <string>
#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/uloc.h>
#include <cmath>

namespace tidwick {

// to_chars writes no terminator, so the length comes from result.ptr; rounding uses the exact
// binary value, so 1.25 gives "1.2" and 0.05, stored slightly above, gives "0.1".
QString fixedOneDecimal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, 1);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// Thresholds in order: 1500 gives "1.5 GB", 250.4 gives "250 MB", and 0.0004 rounds to 0 KB, which
// the max lifts to "1 KB" (as it does for zero or negative input).
QString megabytesText(double megabytes)
{
    if (megabytes >= 1000)
        return fixedOneDecimal(megabytes / 1000) + QLatin1String(" GB");
    if (megabytes >= 1)
        return QString::number(std::llround(megabytes)) + QLatin1String(" MB");
    const long long kilobytes = std::max(std::llround(megabytes * 1000), 1LL);
    return QString::number(kilobytes) + QLatin1String(" KB");
}

// 150.4 gives "150 GB", 12.5 gives "12.5 GB", and a whole 12.0 gives "12 GB" with no decimal;
// 12.04 is not whole, so it shows "12.0 GB".
QString gigabytesText(double gigabytes)
{
    if (gigabytes >= 100)
        return QString::number(std::llround(gigabytes)) + QLatin1String(" GB");
    if (gigabytes != std::trunc(gigabytes))
        return fixedOneDecimal(gigabytes) + QLatin1String(" GB");
    return QString::number(static_cast<long long>(gigabytes)) + QLatin1String(" GB");
}

// Counts calendar days between local dates rather than elapsed hours, so 23:59 yesterday against
// 00:01 today is 1 ("Yesterday"), and a future date gives "Today". With integer division, 20 days
// gives "2 weeks ago", 45 gives "1 month ago", 60 gives "2 months ago" and 800 gives "2 years
// ago".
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

// The C locale has no ICU tag of its own, so it maps to the POSIX English locale; if converting
// the BCP 47 tag fails, Qt's own name (such as "de_DE") is handed to ICU instead.
QByteArray icuLocaleId(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX");
    char id[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(locale.bcp47Name().toLatin1().constData(), id, sizeof id, nullptr, &status);
    return U_SUCCESS(status) ? QByteArray(id) : locale.name().toLatin1();
}

// The locale's own pattern for a date made of these fields ("MMMMd" gives
// "d MMMM", "MMMM d" or "M月d日" as the locale writes a day and its month).
std::optional<std::u16string> bestPattern(const QByteArray &localeId, std::u16string_view skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    UDateTimePatternGenerator *generator = udatpg_open(localeId.constData(), &status);
    char16_t pattern[128];
    const int32_t length = udatpg_getBestPattern(generator, skeleton.data(), int32_t(skeleton.size()),
                                                 pattern, 128, &status);
    udatpg_close(generator);
    // ICU reports the needed length even when the buffer is too small, so 128 or more units counts
    // as failure rather than truncated text, and the caller falls back.
    if (U_FAILURE(status) || length <= 0 || length >= 128)
        return std::nullopt;
    return std::u16string(pattern, std::size_t(length));
}

std::optional<QString> formatDate(const QByteArray &localeId, const std::u16string &pattern, const QDate &date)
{
    UErrorCode status = U_ZERO_ERROR;
    // Only the date fields show, so noon UTC names the same day everywhere.
    UDateFormat *format = udat_open(UDAT_PATTERN, UDAT_PATTERN, localeId.constData(), u"UTC", -1,
                                    pattern.data(), int32_t(pattern.size()), &status);
    // Qt::UTC matches the UTC zone the formatter was opened with, so the formatted day is the
    // given date.
    const UDate when = UDate(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    char16_t text[256];
    const int32_t length = udat_format(format, when, text, 256, nullptr, &status);
    udat_close(format);
    // Same rule as the pattern buffer: a result of 256 units or more is rejected, not cut short.
    if (U_FAILURE(status) || length <= 0 || length >= 256)
        return std::nullopt;
    return QString::fromUtf16(text, length);
}

} // namespace

QString shortTimeText(const QTime &time, const QLocale &locale)
{
    // Removes the seconds field along with its leading separator and any fraction, so "HH:mm:ss"
    // becomes "HH:mm" and "h:mm:ss AP" becomes "h:mm AP"; the regex is static, so it is compiled
    // once.
    static const QRegularExpression seconds(QStringLiteral("[:.]?s{1,2}(?:[.,]z{1,3})?"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(time, format);
}

QString longDateText(const QDate &date, bool withYear, const QLocale &locale)
{
    const QByteArray id = icuLocaleId(locale);
    // Either ICU step failing drops through to Qt's fixed day-month-year order, which does not
    // follow the locale's order.
    if (const auto pattern = bestPattern(id, withYear ? u"yMMMMd" : u"MMMMd"))
        if (const auto text = formatDate(id, *pattern, date))
            return *text;
    return locale.toString(date, withYear ? QStringLiteral("d MMMM yyyy") : QStringLiteral("d MMMM"));
}

QString itemCountText(qsizetype count)
{
    // Not pluralized by locale: 0 gives "0 items".
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

QString pathBreakingAtSlashes(const QString &path)
{
    QString laidOut;
    // The extra quarter is room for the inserted marks; each "/" or "-" adds one character, while
    // a space is replaced rather than added to, and a longer result simply grows.
    laidOut.reserve(path.size() + path.size() / 4);
    for (const QChar c : path) {
        laidOut.append(c == QLatin1Char(' ') ? QChar(0x00A0) : c);
        if (c == QLatin1Char('/'))
            laidOut.append(QChar(0x200B));
        else if (c == QLatin1Char('-'))
            laidOut.append(QChar(0x2060));
    }
    return laidOut;
}

} // namespace tidwick
