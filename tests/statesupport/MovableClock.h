#pragma once

#include "platform/Clock.h"

#include <QMutex>

namespace tidwick::testing {

// A clock the test moves; scanners may read it from any thread meanwhile.
class MovableClock final : public Clock
{
public:
    explicit MovableClock(QDateTime now) : m_now(std::move(now)) {}

    QDateTime now() const override
    {
        const QMutexLocker lock(&m_mutex);
        return m_now;
    }
    void set(const QDateTime &now)
    {
        const QMutexLocker lock(&m_mutex);
        m_now = now;
    }
    void advance(qint64 seconds) { set(now().addSecs(seconds)); }

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
};

} // namespace tidwick::testing
