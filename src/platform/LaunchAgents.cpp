/*
 * Unloads a launch agent by running launchctl bootout in the real user's gui domain, ignoring its
 * result.
 */
#include "platform/LaunchAgents.h"

#include "platform/ToolRunner.h"

#include <unistd.h>

namespace tidwick {

void bootoutLaunchAgent(const QString &launchctlPath, const QString &plistPath, double timeoutSeconds)
{
    const QString domain = QStringLiteral("gui/") + QString::number(::getuid());
    (void)runTool(launchctlPath, {QStringLiteral("bootout"), domain, plistPath}, timeoutSeconds);
}

} // namespace tidwick
