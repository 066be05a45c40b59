#pragma once

#include "platform/Notifications.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tidwick::testing {

// A notification service whose answers the test sets, and which can hold
// its answer to a request until the test lets it go, the way a person
// takes a while to answer the system's prompt.
class ScriptedNotifications final : public Notifications
{
public:
    std::atomic<NotificationAuthorization> current{NotificationAuthorization::notDetermined};
    std::atomic<NotificationAuthorization> afterRequest{NotificationAuthorization::authorized};
    std::atomic<int> requests{0};

    NotificationAuthorization authorizationStatus() override { return current; }

    void requestAuthorization() override
    {
        ++requests;
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_holding; });
        current = afterRequest.load();
    }

    bool add(const NotificationRequest &) override { return true; }

    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_holding = true;
    }

    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_holding = false;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
};

} // namespace tidwick::testing
