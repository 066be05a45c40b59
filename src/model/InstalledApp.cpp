/*
 * Derives an app's size in megabytes from its parts, and whether any of its parts is of the Launch
 * Agents kind.
 */
#include "model/InstalledApp.h"
#include "model/Formatters.h"

#include <algorithm>

namespace tidwick {

double InstalledApp::sizeMB() const
{
    return megabytesOf(parts);
}

bool InstalledApp::hasLaunchAgents() const
{
    return std::any_of(parts.begin(), parts.end(),
                       [](const AppPart &part) { return part.kind == launchAgentsKind; });
}

} // namespace tidwick
