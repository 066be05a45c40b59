#include "app/UninstallerScenes.h"

#include "app/QmlInstances.h"
#include "app/Scenes.h"
#include "app/WindowOpener.h"
#include "model/Results.h"
#include "state/AppServices.h"
#include "state/AppState.h"

#include <QQuickWindow>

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
        afterTheScan(*state, [state, chosen] {
            state->chooseApp(chosen);
            state->uninstallOrAskToQuit(chosen);
        });
        break;
    case UninstallerScene::banner:
        afterTheScan(*state, [state, chosen] {
            state->chooseApp(chosen);
            state->setUninstallResult(UninstallResult::removed(QStringLiteral("Slack"), 412.0, false));
        });
        break;
    }
    // The screen scans the applications itself when it is shown.
    return context.windows.open(QStringLiteral("preview"),
                                {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/uninstaller/UninstallerView.qml")},
                                 {QStringLiteral("contentWidth"), 883},
                                 {QStringLiteral("contentHeight"), 690},
                                 {QStringLiteral("margin"), 0}});
}

} // namespace tidwick
