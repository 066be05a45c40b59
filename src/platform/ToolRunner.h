#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

struct ToolResult {
    int status = 0;     // exit code; 128 + signal when the child was killed or crashed
    QByteArray output;  // everything written to standard output, in order
};

struct ToolLimits {
    double graceSeconds = 2.0;               // between SIGTERM and SIGKILL
    qint64 maxOutputBytes = 64 * 1024 * 1024; // more is a failure
};

// Runs an executable (absolute path, never a shell) with its arguments and
// returns its status and standard output, or nothing when it cannot start.
// Standard input is /dev/null and standard error is discarded. The child
// leads its own process group; at the limit the group gets SIGTERM, then
// SIGKILL after the grace. However the child ends, whatever it left running
// in its group is ended the same way before the call returns, so the call
// returns by limit + three times the grace. The child's PATH is its own folder,
// /usr/local/bin, /opt/homebrew/bin, then ours.
// Blocks the calling thread; never call it on the main thread.
std::optional<ToolResult> runTool(const QString &path, const QStringList &arguments,
                                  double timeoutSeconds, const ToolLimits &limits = {});

// The PATH a tool at `path` runs with, given ours (absent when unset).
QString toolSearchPath(const QString &path, const std::optional<QString> &inherited);

} // namespace tidwick
