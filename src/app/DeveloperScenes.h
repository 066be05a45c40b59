#pragma once

class QQuickWindow;

namespace tidwick {

struct AppServices;
struct SceneContext;

// The developer files screen as the screenshots show it, as wide and high
// as the main window's detail column: over a developer scan of the sample
// home with one row unticked, while the scan is still looking, or after a
// scan that found nothing.
enum class DeveloperScene { sample, looking, empty };

QQuickWindow *showDeveloper(SceneContext &context, DeveloperScene scene);

// A developer scan that never ends on its own (until the application
// quits), so that the screen is photographed while it looks.
void holdDeveloperScan(AppServices &services);

} // namespace tidwick
