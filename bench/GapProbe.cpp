/*
 * Records the longest stretch between runs of a zero-interval timer, both in wall time and in the
 * calling thread's own CPU time, kept in nanoseconds. start stamps both clocks, each timeout folds
 * the gap since the last stamp into the maxima, and stop closes the final gap.
 */
#include "GapProbe.h"

#include <algorithm>
#include <ctime>

namespace tidwick::bench {
namespace {

// Only CPU time used by the calling thread counts here, as nanoseconds.
qint64 threadCpuNs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

GapProbe::GapProbe()
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
}

void GapProbe::start()
{
    m_longest = m_longestBusy = 0;
    m_clock.start();
    m_last = 0;
    m_lastCpu = threadCpuNs();
    m_timer.start();
}

Gap GapProbe::stop()
{
    m_timer.stop();
    sample();
    return {double(m_longest) / 1e6, double(m_longestBusy) / 1e6};
}

void GapProbe::sample()
{
    const qint64 at = m_clock.nsecsElapsed();
    const qint64 cpu = threadCpuNs();
    m_longest = std::max(m_longest, at - m_last);
    m_longestBusy = std::max(m_longestBusy, cpu - m_lastCpu);
    m_last = at;
    m_lastCpu = cpu;
}

} // namespace tidwick::bench
