#pragma once

#include <QElapsedTimer>
#include <QTimer>

namespace tidwick::bench {

// The main thread's longest gap: a zero-interval timer runs whenever the
// event loop is free, so the time between two of its runs is time the loop
// could not run (our own work on the main thread, a frame rendered there,
// or the thread waiting for a core). `busy` is the same gap in the thread's
// own CPU time, which leaves out the waiting.
struct Gap {
    double longestMs = 0;
    double longestBusyMs = 0;
};

class GapProbe
{
public:
    GapProbe();
    void start();
    // Closes the last gap (up to now) and returns the longest.
    Gap stop();

private:
    void sample();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longest = 0;
    qint64 m_longestBusy = 0;
};

} // namespace tidwick::bench
