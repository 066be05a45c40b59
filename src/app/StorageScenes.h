#pragma once

class QObject;
class QQuickWindow;

namespace tidwick {

class AppState;
struct AppServices;
struct SceneContext;

// The storage map as the screenshots show it, alone and as wide and high as
// the main window's detail column, over a real measurement of the sample
// home: at the root, with the pointer's highlight on the largest wedge, two
// levels down with its crumbs, or while the first measurement runs.
enum class StorageScene { measuring, root, hovered, deep };

QQuickWindow *showStorage(SceneContext &context, StorageScene scene);

// Once the running measurement is in, opens the folder `levels` below the
// root along the tree's deepest branch (fewer where the tree ends), for as
// long as `owner` lives.
void descendWhenMeasured(AppState &state, QObject *owner, int levels);

// For the measuring scene: folder walks that never end until the
// application quits, so the first measurement is still running when the
// picture is taken.
void holdStorageWalks(AppServices &services);

} // namespace tidwick
