#include "platform/DesktopOpener.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace tidwick {
namespace {

constexpr int couldNotStart = 127;
constexpr long pollNanoseconds = 20'000'000;

// Everything below runs in a child of fork() in a process with threads:
// only calls that are safe there (async-signal-safe) until exec or _exit.

pid_t forkAgain()
{
    // The second fork happens in a copy of one thread; _Fork runs no fork
    // handlers, which may take locks that copy can't have.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return ::_Fork();
#else
    return ::fork();
#endif
}

void closeDescriptorsFrom(int first)
{
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, unsigned(first), ~0U, 0U) == 0)
        return;
#endif
    for (int fd = first; fd < 4096; ++fd)
        ::close(fd);
}

bool hasPassed(const timespec &deadline)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec);
}

[[noreturn]] void runOpener(const char *program, char *const arguments[], int devNull)
{
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &standard, nullptr);
    for (int fd = 0; fd <= 2; ++fd) {
        ::dup2(devNull, fd);
        ::fcntl(fd, F_SETFD, 0);  // also where /dev/null itself came out as 0, 1 or 2
    }
    closeDescriptorsFrom(3);
    ::execve(program, arguments, environ);
    ::_exit(couldNotStart);
}

// Starts the opener in a new session and tells its status as our own, or
// 0 when it still runs at the deadline. Its orphan then belongs to init.
[[noreturn]] void superviseOpener(const char *program, char *const arguments[], int devNull,
                                  const timespec &deadline)
{
    ::setsid();
    const pid_t opener = forkAgain();
    if (opener < 0)
        ::_exit(couldNotStart);
    if (opener == 0)
        runOpener(program, arguments, devNull);
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(opener, &status, WNOHANG);
        if (ended == opener)
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : couldNotStart);
        if (ended < 0 && errno != EINTR)
            ::_exit(couldNotStart);
        if (hasPassed(deadline))
            ::_exit(0);
        const timespec pause{0, pollNanoseconds};
        ::nanosleep(&pause, nullptr);
    }
}

timespec deadlineAfter(double seconds)
{
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    const auto nanoseconds = qint64(qMax(0.0, seconds) * 1e9) + deadline.tv_nsec;
    deadline.tv_sec += time_t(nanoseconds / 1'000'000'000);
    deadline.tv_nsec = long(nanoseconds % 1'000'000'000);
    return deadline;
}

} // namespace

DesktopOpener DesktopOpener::find(const QString &searchPath)
{
    // Only absolute folders: a relative one would find a different program
    // in every working folder.
    QStringList folders;
    for (const QString &folder : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    if (const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"), folders); !xdgOpen.isEmpty())
        return {xdgOpen, {}};
    if (const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"), folders); !gio.isEmpty())
        return {gio, {QStringLiteral("open")}};
    return {};
}

bool openWithDesktop(const DesktopOpener &opener, const QUrl &url, double settleSeconds)
{
    if (opener.program.isEmpty() || !url.isValid())
        return false;
    // Everything the children need is made before the fork.
    const QByteArray program = QFile::encodeName(opener.program);
    QList<QByteArray> words{program};
    for (const QString &argument : opener.arguments)
        words.append(argument.toUtf8());
    words.append(url.toString(QUrl::FullyEncoded).toUtf8());
    std::vector<char *> arguments;
    for (QByteArray &word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        return false;
    const timespec deadline = deadlineAfter(settleSeconds);

    const pid_t supervisor = ::fork();
    if (supervisor == 0)
        superviseOpener(program.constData(), arguments.data(), devNull, deadline);
    ::close(devNull);
    if (supervisor < 0)
        return false;
    int status = 0;
    while (::waitpid(supervisor, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace tidwick
