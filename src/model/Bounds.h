#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <limits>
#include <optional>

namespace tidwick {

// Numbers and dates read from outside (files, tools) are bounded: no real
// size reaches 2^53 bytes (8 PiB, also the last count a JSON number holds
// exactly), and dates outside the years 1970-9999 read as absent.
inline constexpr qint64 maxPlausibleBytes = qint64(1) << 53;

constexpr bool isPlausibleByteCount(qint64 bytes)
{
    return bytes >= 0 && bytes <= maxPlausibleBytes;
}

// Sums of sizes stop at the limits of the type instead of overflowing.
constexpr qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

constexpr qint64 saturatingSubtract(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// A count of seconds as whole milliseconds, absent when it is not finite or
// lies so far out that no date could hold it (the arithmetic after it then
// cannot overflow).
std::optional<qint64> roundedMilliseconds(double seconds);

// The UTC date of milliseconds since 1970-01-01, absent outside the years
// 1970-9999.
std::optional<QDateTime> plausibleDate(qint64 msecsSinceEpoch);

} // namespace tidwick
