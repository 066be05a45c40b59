/*
 * Asks a running application to quit by sending SIGTERM through a pidfd, once the process is
 * confirmed to belong to the current user and to still run an executable inside the application's
 * bundle. Each call returns a QuitRequest whose hasEnded is polled. A pidfd request reports the
 * process's exit, and a fixed one gives an answer decided up front. The test quitter's counting
 * request turns true after a set number of checks.
 */
#include "platform/ApplicationQuitter.h"

#include "platform/AppBundles.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tidwick {

namespace {

// Called through syscall(): older C libraries have no wrappers.
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
int openPidfd(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0U));
}

void sendTerminate(int pidfd)
{
    (void)::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0U);
}
#else
int openPidfd(qint64)
{
    errno = ENOSYS;
    return -1;
}

void sendTerminate(int) {}
#endif

bool isReadable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    // A zero timeout makes poll return at once; a pidfd turns readable when its process exits.
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// The real and effective user of the process are ours; false when unreadable.
bool runsAsUs(const QString &processFolder)
{
    QFile status(processFolder + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = status.readAll();
    const qsizetype start = text.indexOf("\nUid:");
    if (start < 0)
        return false;
    const qsizetype end = text.indexOf('\n', start + 1);
    // The Uid line holds the real, effective, saved and filesystem ids. After "\nUid:" (five
    // bytes) the fields are simplified and split, and the first two must equal getuid().
    const QList<QByteArray> ids = text.mid(start + 5, end < 0 ? -1 : end - start - 5).simplified().split(' ');
    const QByteArray us = QByteArray::number(::getuid());
    return ids.size() >= 2 && ids.at(0) == us && ids.at(1) == us;
}

class FixedRequest final : public QuitRequest
{
public:
    explicit FixedRequest(bool ended) : m_ended(ended) {}
    bool hasEnded() const override { return m_ended; }

private:
    bool m_ended;
};

class PidfdRequest final : public QuitRequest
{
public:
    explicit PidfdRequest(int pidfd) : m_pidfd(pidfd) {}
    ~PidfdRequest() override { ::close(m_pidfd); }
    PidfdRequest(const PidfdRequest &) = delete;
    PidfdRequest &operator=(const PidfdRequest &) = delete;

    int pidfd() const { return m_pidfd; }
    bool hasEnded() const override { return isReadable(m_pidfd); }

private:
    int m_pidfd;
};

class CountingRequest final : public QuitRequest
{
public:
    explicit CountingRequest(int runningChecks) : m_runningChecks(runningChecks) {}
    bool hasEnded() const override
    {
        // With runningChecks 2 the checks answer false, false, then true from the third on;
        // `never` answers false forever, and 0 answers true at once.
        return m_runningChecks != FakeApplicationQuitter::never && ++m_checks > m_runningChecks;
    }

private:
    int m_runningChecks;
    mutable int m_checks = 0;
};

} // namespace

std::unique_ptr<QuitRequest> ProcessQuitter::requestQuit(const RunningApplication &app)
{
    // No usable pid: the request never reports an end.
    if (app.pid <= 0)
        return std::make_unique<FixedRequest>(false);
    const int pidfd = openPidfd(app.pid);
    if (pidfd < 0) {
        // Gone already; any other failure leaves us no way to reach it.
        const bool gone = errno == ESRCH;
        return std::make_unique<FixedRequest>(gone);
    }
    auto request = std::make_unique<PidfdRequest>(pidfd);
    const QString folder = QStringLiteral("/proc/%1").arg(app.pid);
    const bool ours = runsAsUs(folder);
    // Another user's process is still watched through the pidfd, but its executable is not read.
    const auto executable = ours ? processExecutable(folder) : std::nullopt;
    // Checked after the reads: while the pidfd is not readable, what was
    // read belongs to the process it holds, not to a reuse of its id.
    if (request->hasEnded() || !ours)
        return request;
    // An executable outside the bundle, or none read at all, means the pid now runs something
    // else, so the application counts as ended.
    if (!executable || enclosingApplicationBundle(*executable) != app.bundlePath)
        return std::make_unique<FixedRequest>(true);  // its id runs something else now
    sendTerminate(request->pidfd());
    return request;
}

std::unique_ptr<QuitRequest> FakeApplicationQuitter::requestQuit(const RunningApplication &app)
{
    const std::lock_guard lock(m_mutex);
    m_requests.append(app);
    return std::make_unique<CountingRequest>(m_runningChecks);
}

QList<RunningApplication> FakeApplicationQuitter::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

} // namespace tidwick
