#pragma once

#include <QDateTime>
#include <chrono>

namespace tidwick {

// How long to wait before looking whether the local day has changed: until
// the next local midnight, but at most an hour, so a changed clock or time
// zone is noticed too. Texts such as "Today" are re-read when it has.
std::chrono::milliseconds delayUntilNextDay(const QDateTime &now);

} // namespace tidwick
