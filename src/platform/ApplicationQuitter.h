#pragma once

#include "platform/RunningApplications.h"

#include <QList>
#include <memory>
#include <mutex>

namespace tidwick {

// One running application that was asked to quit. Asking again whether it
// has ended never blocks, so the caller can poll it from a timer.
class QuitRequest
{
public:
    virtual ~QuitRequest() = default;
    virtual bool hasEnded() const = 0;
};

// Asks running applications to quit politely, never by force.
class ApplicationQuitter
{
public:
    virtual ~ApplicationQuitter() = default;
    // May read /proc and signal: call it off the main thread.
    virtual std::unique_ptr<QuitRequest> requestQuit(const RunningApplication &app) = 0;
};

// SIGTERM through a pidfd, so the signal reaches the very process that was
// checked even if its id is reused meanwhile; the application has ended
// when the pidfd turns readable. Only a process of our own real and
// effective user whose executable still lies in the application's bundle
// is signalled. Another user's process is watched but never signalled, so
// it stays "not ended"; a process that runs something else now means the
// application itself has ended.
class ProcessQuitter final : public ApplicationQuitter
{
public:
    std::unique_ptr<QuitRequest> requestQuit(const RunningApplication &app) override;
};

// For tests: records what it was asked; each application answers "still
// running" to its first `runningChecks` checks (`never`: to every check).
class FakeApplicationQuitter final : public ApplicationQuitter
{
public:
    static constexpr int never = -1;
    explicit FakeApplicationQuitter(int runningChecks = 0) : m_runningChecks(runningChecks) {}

    std::unique_ptr<QuitRequest> requestQuit(const RunningApplication &app) override;
    QList<RunningApplication> requests() const;

private:
    int m_runningChecks;
    mutable std::mutex m_mutex;
    QList<RunningApplication> m_requests;
};

} // namespace tidwick
