#include "model/InstalledApp.h"

#include <algorithm>

namespace tidwick {

double InstalledApp::sizeMB() const
{
    double mb = 0;
    for (const AppPart &part : parts)
        mb += double(part.bytes) / 1'000'000.0;
    return mb;
}

bool InstalledApp::hasLaunchAgents() const
{
    return std::any_of(parts.begin(), parts.end(),
                       [](const AppPart &part) { return part.kind == launchAgentsKind; });
}

} // namespace tidwick
