#pragma once

#include "support/FixtureHome.h"

namespace tidwick::testing {

// Each area fills the sample Mac home with what its scanners look for, so
// anyone can try the scanners and the app on something lifelike.
void addSampleApplications(FixtureHome &fx);  // apps, crumbs, downloads, leftovers, backups
void addSampleDeveloperFiles(FixtureHome &fx); // DerivedData, archives, simulators, caches, tools
void addSampleLargeFiles(FixtureHome &fx);     // large and old files, storage map content

} // namespace tidwick::testing
