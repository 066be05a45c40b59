#pragma once

class QQuickWindow;

namespace tidwick {

struct SceneContext;

// The overview as the screenshots show it: alone, as wide and high as the
// main window's detail column, with the state put into one phase over
// made-up findings and disk figures (the same in every picture), or after
// a real scan of the home it runs over (and a sweep of what the scan
// selects, into that home's Trash).
enum class OverviewScene { idle, scanning, done, success, spotless, sampleScan, sampleSweep };

QQuickWindow *showOverview(SceneContext &context, OverviewScene scene);

} // namespace tidwick
