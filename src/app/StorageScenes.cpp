/*
 * Drives the storage-map scenes. The map view opens in a preview window of fixed size, and once
 * AppState reports that the storage measurement has ended, the scene sets a hover or a folder
 * path. Helpers walk the measured StorageNode tree and treat a child that has children as a folder
 * that can be opened. holdStorageWalks replaces the storage walker with one that returns only when
 * stopped, so the measurement stays in progress.
 */
#include "app/StorageScenes.h"

#include "app/QmlInstances.h"
#include "app/Scenes.h"
#include "app/WindowOpener.h"
#include "state/AppState.h"

#include <QQuickWindow>
#include <algorithm>
#include <thread>

namespace tidwick {
namespace {

// The first child of `node` that can be opened.
const StorageNode *firstFolderIn(const StorageNode &node)
{
    for (const StorageNode &child : node.children)
        if (!child.children.isEmpty())
            return &child;
    return nullptr;
}

// How many levels of folders lie below `node` along its deepest branch.
int depthOf(const StorageNode &node)
{
    int deepest = 0;
    for (const StorageNode &child : node.children)
        if (!child.children.isEmpty())
            deepest = std::max(deepest, 1 + depthOf(child));
    return deepest;
}

// The child of `node` on its deepest branch of folders.
const StorageNode *deepestFolderIn(const StorageNode &node)
{
    const StorageNode *found = nullptr;
    int foundDepth = -1;
    for (const StorageNode &child : node.children) {
        if (child.children.isEmpty())
            continue;
        // The strict comparison keeps the earliest child when two branches are equally deep.
        if (const int depth = depthOf(child); depth > foundDepth) {
            found = &child;
            foundDepth = depth;
        }
    }
    return found;
}

// Where the scene goes once the measurement is in.
void arrive(AppState &state, StorageScene scene)
{
    // Holding a local copy of the root keeps the pointers taken during the walk valid.
    const StorageNode root = state.storageRoot();
    if (scene == StorageScene::hovered && !root.children.isEmpty()) {
        state.setStorageHover(root.children.first().name);
    } else if (scene == StorageScene::deep) {
        QStringList path;
        const StorageNode *at = &root;
        // The walk stops after two levels or at the first level with no folder.
        while (path.size() < 2 && (at = firstFolderIn(*at)))
            path.append(at->name);
        state.setStoragePath(path);
    }
}

} // namespace

void descendWhenMeasured(AppState &state, QObject *owner, int levels)
{
    // `owner` is the connection's context, so the connection ends when it is destroyed. The lambda
    // acts only on the change that ends a measurement.
    QObject::connect(&state, &AppState::isScanningStorageChanged, owner, [&state, levels] {
        if (state.isScanningStorage())
            return;
        const StorageNode root = state.storageRoot();
        QStringList path;
        const StorageNode *at = &root;
        // The path comes out shorter than `levels` where the deepest branch ends sooner.
        while (path.size() < levels && (at = deepestFolderIn(*at)))
            path.append(at->name);
        state.setStoragePath(path);
    });
}

QQuickWindow *showStorage(SceneContext &context, StorageScene scene)
{
    AppState *state = QmlInstance<AppState>::get();
    if (!state)
        return nullptr;
    QQuickWindow *window = context.windows.open(
        QStringLiteral("preview"),
        {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/storage/StorageMapView.qml")},
         {QStringLiteral("contentWidth"), 764},
         {QStringLiteral("contentHeight"), 680},
         {QStringLiteral("margin"), 0}});
    // The screen asks for its first measurement as it opens.
    if (window && scene != StorageScene::measuring && scene != StorageScene::root) {
        // The window is the context, so the hover or path is set only while the scene's window
        // exists; the measuring and root scenes stay as opened.
        QObject::connect(state, &AppState::isScanningStorageChanged, window, [state, scene] {
            if (!state->isScanningStorage())
                arrive(*state, scene);
        });
    }
    return window;
}

void holdStorageWalks(AppServices &services)
{
    services.scanners.storageTree = [](const QString &root, const QSet<QString> &, std::stop_token stop) {
        // The walker checks the stop token every 20 ms and then returns a childless node named
        // after the last path segment.
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        StorageNode node;
        node.name = root.section(QLatin1Char('/'), -1);
        return node;
    };
}

} // namespace tidwick
