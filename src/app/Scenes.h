#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QQuickWindow;

namespace tidwick {

class AppState;
class Updater;
class WindowOpener;
struct AppServices;

// What a scene may use to put a window into the state it shows.
struct SceneContext {
    WindowOpener &windows;
    Updater &updater;
    AppState &state;
};

// One picture for scripts/screenshots: `show` opens a window in one state and
// returns the window to photograph (null when it could not).
struct Scene {
    QString name;
    std::function<QQuickWindow *(SceneContext &)> show;
    // Stand-ins for the machine's answers that the scene needs (a permission
    // refused, say), put in place before AppState is built; most scenes have none.
    std::function<void(AppServices &)> prepare = {};
    int settleMs = 700;  // how long the window is left to settle before the picture
};

// Every scene, in the order the screenshots are taken.
const std::vector<Scene> &scenes();
QStringList sceneNames();

// Puts the named scene's stand-ins into the services AppState will be built over.
void prepareScene(const QString &name, AppServices &services);

// Shows the scene, lets it settle, writes the window's picture to `output`
// (PNG, at the screen's pixel ratio) and quits the application: exit code 0
// when the picture was written, 1 otherwise.
void photographScene(SceneContext &context, const QString &name, const QString &output);

} // namespace tidwick
