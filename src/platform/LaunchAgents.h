#pragma once

#include <QString>

namespace tidwick {

// How long one unload may take before the tool is stopped.
inline constexpr double launchAgentBootoutLimit = 30.0;

// Unloads a launch agent from the current user's login domain:
// `launchctl bootout gui/<real uid> <plist>`. The tool's answer is not
// looked at, and nothing happens where the tool does not exist (Linux).
// Blocks up to the limit: call it off the main thread.
void bootoutLaunchAgent(const QString &launchctlPath, const QString &plistPath,
                        double timeoutSeconds = launchAgentBootoutLimit);

} // namespace tidwick
