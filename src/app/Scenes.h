#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QQuickWindow;

namespace tidwick {

class Updater;
class WindowOpener;

// What a scene may use to put a window into the state it shows.
// AppState joins it once it exists.
struct SceneContext {
    WindowOpener &windows;
    Updater &updater;
};

// One picture for scripts/screenshots: `show` opens a window in one state and
// returns the window to photograph (null when it could not).
struct Scene {
    QString name;
    std::function<QQuickWindow *(SceneContext &)> show;
    int settleMs = 700;  // how long the window is left to settle before the picture
};

// Every scene, in the order the screenshots are taken.
const std::vector<Scene> &scenes();
QStringList sceneNames();

// Shows the scene, lets it settle, writes the window's picture to `output`
// (PNG, at the screen's pixel ratio) and quits the application: exit code 0
// when the picture was written, 1 otherwise.
void photographScene(SceneContext &context, const QString &name, const QString &output);

} // namespace tidwick
