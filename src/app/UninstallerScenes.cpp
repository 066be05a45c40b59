#include "app/UninstallerScenes.h"

#include "app/QmlInstances.h"
#include "app/Scenes.h"
#include "app/WindowOpener.h"
#include "model/Results.h"
#include "state/AppServices.h"
#include "state/AppState.h"

#include <QQuickWindow>
#include <memory>

namespace tidwick {
namespace {

// The sample home's application the scenes choose.
QString chosenBundle(const Environment &env)
{
    return env.rootPath(QStringLiteral("/Applications/Slack.app"));
}

// Once, when the scan the screen starts has ended (not when it begins).
void afterTheScan(AppState &state, std::function<void()> step)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&state, &AppState::isScanningAppsChanged, &state,
                                   [&state, step = std::move(step), connection] {
                                       if (state.isScanningApps())
                                           return;
                                       QObject::disconnect(*connection);
                                       step();
                                   });
}

// Never ends an application: a scene must not quit anything.
class RefusingQuitter final : public ApplicationQuitter
{
public:
    std::unique_ptr<QuitRequest> requestQuit(const RunningApplication &) override
    {
        class Never final : public QuitRequest
        {
        public:
            bool hasEnded() const override { return false; }
        };
        return std::make_unique<Never>();
    }
};

// The question goes to the detail panel, which the screen makes a few
// frames after it appears: asked before, nobody would show it. So it is
// asked on the first frame that has the panel and knows the app runs.
void askOnceThePanelListens(QQuickWindow &window, AppState &state, const QString &chosen)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &state,
                                   [&window, &state, chosen, connection] {
        if (!window.findChild<QObject *>(QStringLiteral("detailPanel")) || !state.selectedAppRunning())
            return;
        QObject::disconnect(*connection);
        state.uninstallOrAskToQuit(chosen);
    });
    // A still screen draws no more frames: the answer that the app runs asks for one.
    QObject::connect(&state, &AppState::selectedAppRunningChanged, &window, [&window] { window.requestUpdate(); });
}

} // namespace

void listNoApps(AppServices &services)
{
    services.scanners.listAppBundles = [](const Environment &) { return QStringList(); };
}

void runChosenApp(AppServices &services)
{
    services.env.runningApplications = std::make_shared<FakeRunningApplications>(
        QList<RunningApplication>{{4242, chosenBundle(services.env), QStringLiteral("com.tinyspeck.slackmacgap")}});
    services.quitter = std::make_shared<RefusingQuitter>();
}

QQuickWindow *showUninstaller(SceneContext &context, UninstallerScene scene)
{
    AppState *state = QmlInstance<AppState>::get();
    if (!state)
        return nullptr;
    const QString chosen = chosenBundle(state->environment());
    switch (scene) {
    case UninstallerScene::grid:
        afterTheScan(*state, [state, chosen] { state->chooseApp(chosen); });
        break;
    case UninstallerScene::empty:
        break;
    case UninstallerScene::noMatch:
        state->setAppQuery(QStringLiteral("photoshop"));
        break;
    case UninstallerScene::askToQuit:
        afterTheScan(*state, [state, chosen] { state->chooseApp(chosen); });
        break;
    case UninstallerScene::banner:
        afterTheScan(*state, [state, chosen] {
            state->chooseApp(chosen);
            state->setUninstallResult(UninstallResult::removed(QStringLiteral("Slack"), 412.0, false));
        });
        break;
    }
    // The screen scans the applications itself when it is shown.
    QQuickWindow *window = context.windows.open(
        QStringLiteral("preview"),
        {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/uninstaller/UninstallerView.qml")},
         {QStringLiteral("contentWidth"), 883},
         {QStringLiteral("contentHeight"), 690},
         {QStringLiteral("margin"), 0}});
    if (window && scene == UninstallerScene::askToQuit)
        askOnceThePanelListens(*window, *state, chosen);
    return window;
}

} // namespace tidwick
