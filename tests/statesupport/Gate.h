#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace tidwick::testing {

// Holds fake scanners on their worker threads until the test opens it, so
// a test decides when (and in which order) results come back.
class Gate
{
public:
    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

    // True once opened; false when the stop token fires first.
    bool wait(std::stop_token stop)
    {
        ++m_calls;
        // Registered before the lock is taken: a token already stopped runs
        // the callback at once, on this thread.
        std::stop_callback wake(stop, [this] {
            const std::lock_guard inner(m_mutex);
            m_changed.notify_all();
        });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_open || stop.stop_requested(); });
        return m_open;
    }

    int calls() const { return m_calls; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    std::atomic<int> m_calls{0};
};

} // namespace tidwick::testing
