/*
 * Fills the shared AppState for the settings scenes and opens the settings view in the preview
 * window. showSettings takes AppState from QmlInstance, so main must have set it first. prepare
 * always sets a weekly schedule; for every scene but notifications-denied it also adds ignored
 * folders and a four-entry sweep history before the window is created.
 */
#include "app/SettingsScenes.h"

#include "app/QmlInstances.h"
#include "app/Scenes.h"
#include "app/WindowOpener.h"
#include "state/AppState.h"

#include <QDir>
#include <QQuickWindow>

namespace tidwick {
namespace {

HistoryEntry sweep(const AppState &state, int hoursAgo, const QString &summary, TrashMap trashed, bool restored)
{
    // Timestamps count back from the state's own now(); for example, hoursAgo 26 places the entry
    // 3600 × 26 = 93,600 seconds earlier.
    return {QUuid::createUuid(), state.now().addSecs(-3600 * hoursAgo), summary, std::move(trashed), restored};
}

// A sweep in each state, newest first: one still in the Trash (a folder the
// scene puts there), one put back, one deleted right away, one whose Trash
// was emptied since.
void fillHistory(AppState &state)
{
    const QString home = state.environment().home;
    // The Trash folder follows XDG_DATA_HOME and falls back to home/.local/share. Only `kept` is
    // created on disk, so the first entry's Trash target really exists while the other targets do
    // not.
    const QString trash = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"))
                                          + QStringLiteral("/Trash/files"));
    const QString kept = trash + QStringLiteral("/com.example.Editor");
    QDir().mkpath(kept);
    state.setHistory({
        sweep(state, 1, QStringLiteral("14 items \u00B7 2.3 GB"),
              QMap<QString, QString>{{home + QStringLiteral("/Library/Caches/com.example.Editor"), kept}}, false),
        sweep(state, 26, QStringLiteral("Developer sweep \u00B7 6.1 GB"),
              QMap<QString, QString>{{home + QStringLiteral("/Library/Developer/Xcode/DerivedData"), trash + QStringLiteral("/DerivedData")}},
              true),
        sweep(state, 24 * 9, QStringLiteral("Holiday 2019.mov \u00B7 3.2 GB"), {}, false),
        sweep(state, 24 * 40, QStringLiteral("3 large files \u00B7 8.1 GB"),
              QMap<QString, QString>{{home + QStringLiteral("/Movies/Raw footage.mov"), trash + QStringLiteral("/Raw footage.mov")}},
              false),
    });
}

void prepare(AppState &state, SettingsScene scene)
{
    const QString home = state.environment().home;
    state.setSchedule(ScanSchedule::weekly);
    // The notifications-denied scene stops after the schedule, so its state gets no ignored
    // folders and no history.
    if (scene == SettingsScene::notificationsDenied)
        return;
    state.setIgnoredFolders({home + QStringLiteral("/Movies"), home + QStringLiteral("/Old Projects/website-2019"),
                             home + QStringLiteral("/Downloads")});
    fillHistory(state);
}

} // namespace

QQuickWindow *showSettings(SceneContext &context, SettingsScene scene)
{
    AppState *state = QmlInstance<AppState>::get();
    if (!state)
        return nullptr;
    prepare(*state, scene);
    // Only the full form gets 820 points of height; the other scene is cut to 330. Both use a
    // 764-point width and no margin.
    const bool whole = scene == SettingsScene::form;
    return context.windows.open(QStringLiteral("preview"),
                                {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/settings/SettingsView.qml")},
                                 {QStringLiteral("contentWidth"), 764},
                                 {QStringLiteral("contentHeight"), whole ? 820 : 330},
                                 {QStringLiteral("margin"), 0}});
}

} // namespace tidwick
