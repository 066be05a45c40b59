#include "platform/ToolRunner.h"

#include "platform/FileInfo.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <unistd.h>

namespace tidwick {

namespace {

constexpr int pollMs = 50;

void signalGroup(qint64 pid, int sig)
{
    if (pid > 0)
        ::kill(-pid_t(pid), sig);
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
    // must not hold the call.
    output += process.readAllStandardOutput();
    if (output.size() > limits.maxOutputBytes) {
        killedForSize = true;
        output.truncate(limits.maxOutputBytes);
    }
    return ToolResult{statusOf(process, killedForSize), output};
}

} // namespace tidwick
