#pragma once

class QQuickWindow;

namespace tidwick {

struct SceneContext;

// The sweep review as the screenshots show it, alone and as wide and high as
// the main window's detail column: after a real scan of the home it runs
// over (one row opened, one group partly ticked), with nothing found, and
// while the first scan runs.
enum class SweepScene { review, empty, scanning };

QQuickWindow *showSweep(SceneContext &context, SweepScene scene);

} // namespace tidwick
