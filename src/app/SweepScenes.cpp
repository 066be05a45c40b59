#include "app/SweepScenes.h"

#include "app/Scenes.h"
#include "app/WindowOpener.h"
#include "state/AppState.h"

#include <QQuickWindow>

namespace tidwick {
namespace {

// Once the scan has ended: the first row of the first card opened, and the
// first card with more than one item left partly ticked.
void arrangeFindings(AppState &state)
{
    const QList<SweepGroup> groups = state.sweepGroups();
    if (groups.isEmpty())
        return;
    state.setSweepItemExpanded(groups.first().items.first().id, true);
    for (const SweepGroup &group : groups) {
        if (group.items.size() < 2)
            continue;
        QStringList ids;
        for (const CleanupItem &item : group.items)
            ids.append(item.id);
        state.setSweepItemsSelected(ids, true);
        state.setSweepItemsSelected({ids.last()}, false);
        return;
    }
}

void prepare(AppState &state, SweepScene scene)
{
    state.setFullDiskAccess(PermissionStatus::granted);
    switch (scene) {
    case SweepScene::review: {
        auto *arranged = new QObject(&state);
        QObject::connect(&state, &AppState::scanPhaseChanged, arranged, [&state, arranged] {
            if (state.scanPhase() == ScanPhase::scanning)
                return;
            arrangeFindings(state);
            arranged->deleteLater();
        });
        state.startScan(false);
        break;
    }
    case SweepScene::empty:
        state.setScannedAt(state.now());
        state.setScanPhase(ScanPhase::empty);
        break;
    case SweepScene::scanning:
        // The first scan as it starts, held there: nothing found yet.
        state.setScanPhase(ScanPhase::scanning);
        break;
    }
}

} // namespace

QQuickWindow *showSweep(SceneContext &context, SweepScene scene)
{
    prepare(context.state, scene);
    return context.windows.open(QStringLiteral("preview"),
                                {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/sweep/SweepReviewView.qml")},
                                 {QStringLiteral("contentWidth"), 764},
                                 {QStringLiteral("contentHeight"), 680},
                                 {QStringLiteral("margin"), 0}});
}

} // namespace tidwick
