/*
 * Turns outside figures into checked values: seconds into rounded milliseconds, and milliseconds
 * into a UTC date within the years the header names.
 */
#include "model/Bounds.h"

#include <cmath>

namespace tidwick {

namespace {

constexpr qint64 endOfYear9999MSecs = 253'402'300'800'000;  // 10000-01-01T00:00:00Z
constexpr double farOutSeconds = 1e15;                       // about 30 million years

} // namespace

std::optional<qint64> roundedMilliseconds(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) >= farOutSeconds)
        return std::nullopt;
    // Halves round away from zero, and the bound above keeps this product far inside qint64.
    return std::llround(seconds * 1000.0);
}

std::optional<QDateTime> plausibleDate(qint64 msecsSinceEpoch)
{
    if (msecsSinceEpoch < 0 || msecsSinceEpoch >= endOfYear9999MSecs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
}

} // namespace tidwick
