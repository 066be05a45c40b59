#include "app/DeveloperScenes.h"

#include "app/QmlInstances.h"
#include "app/Scenes.h"
#include "app/WindowOpener.h"
#include "state/AppServices.h"
#include "state/AppState.h"

#include <QQuickWindow>
#include <QThread>

namespace tidwick {
namespace {

// Shows that a tick is the user's own: the first row of the first section
// comes unticked, once the scan has ticked the safe items.
void untickFirstRow(AppState &state)
{
    const auto untick = [&state] {
        const auto &sections = state.devSections();
        if (sections && !sections->isEmpty() && !sections->first().items.isEmpty())
            state.setDevItemsSelected({sections->first().items.first().id}, false);
    };
    QObject::connect(
        &state, &AppState::devSelectionChanged, &state,
        [&state, untick] { QMetaObject::invokeMethod(&state, untick, Qt::QueuedConnection); },
        Qt::SingleShotConnection);
}

} // namespace

void holdDeveloperScan(AppServices &services)
{
    services.scanners.developerSections = [](const Environment &, std::stop_token stop) {
        while (!stop.stop_requested())
            QThread::msleep(20);
        return QList<DevSection>();
    };
}

QQuickWindow *showDeveloper(SceneContext &context, DeveloperScene scene)
{
    AppState *state = QmlInstance<AppState>::get();
    if (!state)
        return nullptr;
    switch (scene) {
    case DeveloperScene::sample:
        untickFirstRow(*state);
        break;
    case DeveloperScene::looking:
        break;
    case DeveloperScene::empty:
        state->setDevSections(QList<DevSection>());
        break;
    }
    // The screen starts the developer scan itself when nothing is known. The
    // sample's picture is tall enough for every section the sample home has.
    const int height = scene == DeveloperScene::sample ? 1700 : 680;
    return context.windows.open(QStringLiteral("preview"),
                                {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/developer/DeveloperView.qml")},
                                 {QStringLiteral("contentWidth"), 764},
                                 {QStringLiteral("contentHeight"), height},
                                 {QStringLiteral("margin"), 0}});
}

} // namespace tidwick
