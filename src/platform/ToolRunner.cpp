#include "platform/ToolRunner.h"

#include "platform/FileInfo.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tidwick {

namespace {

constexpr int pollMs = 50;
constexpr int stragglerPollMs = 10;

void signalGroup(qint64 pid, int sig)
{
    if (pid > 0)
        ::kill(-pid_t(pid), sig);
}

bool isAllDigits(const char *name)
{
    if (!*name)
        return false;
    for (; *name; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

// Whether a process that is not a zombie still belongs to the group. Zombies
// answer kill(-group, 0) too, and where nothing reaps orphans they stay.
bool groupHasLiveMember(pid_t group)
{
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(proc)) {
        if (!isAllDigits(entry->d_name))
            continue;
        char path[sizeof("/proc//stat") + sizeof entry->d_name];
        std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char stat[256] = {};
        const ssize_t length = ::read(fd, stat, sizeof stat - 1);
        ::close(fd);
        // "pid (name) state ppid pgrp ...": the name may hold ")", the rest not.
        const char *afterName = length > 0 ? std::strrchr(stat, ')') : nullptr;
        char state = 0;
        int parent = 0;
        int memberGroup = 0;
        if (afterName && std::sscanf(afterName + 1, " %c %d %d", &state, &parent, &memberGroup) == 3
            && memberGroup == group && state != 'Z' && state != 'X') {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

// Waits until no live member is left in the group, at most `seconds`.
bool groupEndsWithin(pid_t group, double seconds)
{
    const QDeadlineTimer deadline(qint64(seconds * 1000));
    while (groupHasLiveMember(group)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(stragglerPollMs);
    }
    return true;
}

// Ends what the tool left behind in its group (a background job): SIGTERM,
// then SIGKILL after the grace, and waits (boundedly) for them to be gone.
// While a member lives the group's number cannot be reused, so the signals
// reach nothing else.
void endStragglers(qint64 group, double graceSeconds)
{
    if (group <= 0 || ::kill(-pid_t(group), SIGTERM) != 0)
        return;
    if (groupEndsWithin(pid_t(group), graceSeconds))
        return;
    ::kill(-pid_t(group), SIGKILL);
    groupEndsWithin(pid_t(group), graceSeconds);
}

int statusOf(const QProcess &process, bool killedForSize)
{
    if (killedForSize)
        return 128 + SIGKILL;
    if (process.exitStatus() == QProcess::CrashExit) {
        // Qt does not give the signal number; any killed child is a failure.
        return process.exitCode() != 0 ? 128 + process.exitCode() : 128 + SIGTERM;
    }
    return process.exitCode();
}

} // namespace

QString toolSearchPath(const QString &path, const std::optional<QString> &inherited)
{
    QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    return folder + QLatin1String(":/usr/local/bin:/opt/homebrew/bin:")
           + inherited.value_or(QStringLiteral("/usr/bin:/bin"));
}

std::optional<ToolResult> runTool(const QString &path, const QStringList &arguments,
                                  double timeoutSeconds, const ToolLimits &limits)
{
    if (!path.startsWith(QLatin1Char('/')) || !isExecutableFile(path))
        return std::nullopt;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const std::optional<QString> inherited =
        env.contains(QStringLiteral("PATH")) ? std::optional(env.value(QStringLiteral("PATH")))
                                             : std::nullopt;
    env.insert(QStringLiteral("PATH"), toolSearchPath(path, inherited));

    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return std::nullopt;

    const qint64 pid = process.processId();
    const QDeadlineTimer limit(qint64(timeoutSeconds * 1000));
    QDeadlineTimer killAt = QDeadlineTimer::Forever;
    bool terminated = false;
    bool killedForSize = false;
    QByteArray output;

    while (process.state() != QProcess::NotRunning) {
        if (!terminated && limit.hasExpired()) {
            signalGroup(pid, SIGTERM);
            terminated = true;
            killAt = QDeadlineTimer(qint64(limits.graceSeconds * 1000));
        }
        if (terminated && killAt.hasExpired())
            signalGroup(pid, SIGKILL);
        process.waitForReadyRead(pollMs);
        output += process.readAllStandardOutput();
        if (output.size() > limits.maxOutputBytes && !killedForSize) {
            killedForSize = true;
            signalGroup(pid, SIGKILL);
        }
    }
    // Only what is already buffered: a grandchild that keeps the pipe open
    // must not hold the call, nor outlive it.
    output += process.readAllStandardOutput();
    endStragglers(pid, limits.graceSeconds);
    if (output.size() > limits.maxOutputBytes) {
        killedForSize = true;
        output.truncate(limits.maxOutputBytes);
    }
    return ToolResult{statusOf(process, killedForSize), output};
}

} // namespace tidwick
