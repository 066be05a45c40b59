/*
 * Works out how long to wait before checking whether the local day has changed.
 */
#include "state/DayChange.h"

#include <algorithm>

namespace tidwick {

std::chrono::milliseconds delayUntilNextDay(const QDateTime &now)
{
    using std::chrono::milliseconds;
    const QDateTime local = now.toLocalTime();
    const QDateTime midnight(local.date().addDays(1), QTime(0, 0), Qt::LocalTime);
    const qint64 left = local.msecsTo(midnight);
    // At 23:59:30 this gives 30,000 ms; at noon the 12 hours left are capped to 3,600,000.
    return milliseconds(std::clamp<qint64>(left, 1, 3'600'000));
}

} // namespace tidwick
