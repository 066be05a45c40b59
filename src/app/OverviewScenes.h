#pragma once

class QQuickWindow;

namespace tidwick {

struct SceneContext;

// The overview as the screenshots show it: alone, as wide and high as the
// main window's detail column, with the state put into one phase over
// made-up findings and disk figures (the same in every picture), or after
// a real scan of the home it runs over. (No scene sweeps: the scenes share
// one sample home, and a sweep would change what the later ones find.)
enum class OverviewScene { idle, scanning, done, success, spotless, sampleScan };

QQuickWindow *showOverview(SceneContext &context, OverviewScene scene);

} // namespace tidwick
