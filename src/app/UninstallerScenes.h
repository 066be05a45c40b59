#pragma once

class QQuickWindow;

namespace tidwick {

struct AppServices;
struct SceneContext;

// The uninstaller screen as the screenshots show it, as large as the main
// window's detail column, over the sample home's applications: the grid
// with one chosen, a search that matches nothing, no application at all,
// a running application asking to be quit, and the outcome banner.
enum class UninstallerScene { grid, noMatch, empty, askToQuit, banner };

QQuickWindow *showUninstaller(SceneContext &context, UninstallerScene scene);

// Stand-ins: no application installed; the chosen one running (and never
// quitting, should anything ask it to).
void listNoApps(AppServices &services);
void runChosenApp(AppServices &services);

} // namespace tidwick
