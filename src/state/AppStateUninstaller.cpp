// The uninstaller screen's side of the state: its words, and whether the
// chosen application runs, which the detail panel must know before it
// removes a running application's bundle. That look reads /proc, so it is
// made off the main thread and stored, never made while a view redraws.
#include "state/AppState.h"

#include "state/AppListModel.h"
#include "state/Background.h"
#include "state/Uninstall.h"
#include "state/UninstallerTexts.h"
#include "model/PropertyChange.h"

#include <algorithm>

namespace tidwick {

void AppState::connectUninstallerNotices()
{
    for (auto changed : {&AppState::isScanningAppsChanged, &AppState::appsChanged})
        connect(this, changed, this, &AppState::appGridChanged);
    connect(m_appList, &AppListModel::countChanged, this, &AppState::appGridChanged);
    connect(this, &AppState::selectedAppChanged, this, [this] {
        const auto shown = selectedApp();
        if ((shown ? shown->url : QString()) == m_runningLookPath)
            return;
        // Until the look answers, nothing is known to run.
        setSelectedAppRunning(false);
        refreshSelectedAppRunning();
    });
}

QString AppState::appGridMessage() const
{
    return tidwick::appGridMessage(m_isScanningApps, !m_apps.isEmpty(), m_appList->count() > 0);
}

QString AppState::appPanelNote() const
{
    return tidwick::appPanelNote(m_isScanningApps);
}

QString AppState::appRemovalNote() const
{
    return tidwick::appRemovalNote(m_alwaysUseTrash);
}

void AppState::setSelectedAppRunning(bool value)
{
    changeProperty(this, m_selectedAppRunning, value, &AppState::selectedAppRunningChanged);
}

void AppState::lookWhetherRunning(const InstalledApp &app, std::function<void(bool)> done)
{
    runInBackground(
        toolPool(), this,
        [running = m_services.env.runningApplications, app] { return runsNow(app, running.get()); },
        std::move(done));
}

void AppState::refreshSelectedAppRunning()
{
    const auto shown = selectedApp();
    m_runningLookPath = shown ? shown->url : QString();
    const quint64 round = ++m_runningLookRound;
    if (!shown)
        return setSelectedAppRunning(false);
    lookWhetherRunning(*shown, [this, round](bool running) {
        // A later look, or another choice, has the last word.
        if (round == m_runningLookRound)
            setSelectedAppRunning(running);
    });
}

void AppState::uninstallOrAskToQuit(const QString &path)
{
    const auto listed = std::find_if(m_apps.begin(), m_apps.end(),
                                     [&](const InstalledApp &app) { return app.url == path; });
    if (listed == m_apps.end() || m_isUninstalling || m_lookingBeforeUninstall)
        return;
    // Leftovers go while the application runs; nothing is quit for them.
    if (!choosesBundle(*listed, partsToRemove(*listed)))
        return uninstallSelectedApp(*listed);
    if (m_selectedAppRunning && m_runningLookPath == path)
        return emit quitConfirmationNeeded(path);
    // The stored answer may be older than a launch: look again before
    // anything could be quit without asking.
    m_lookingBeforeUninstall = true;
    const quint64 round = ++m_runningLookRound;
    lookWhetherRunning(*listed, [this, path, round](bool running) {
        m_lookingBeforeUninstall = false;
        if (round == m_runningLookRound && m_runningLookPath == path)
            setSelectedAppRunning(running);
        if (running)
            emit quitConfirmationNeeded(path);
        else
            uninstallApp(path);
    });
}

} // namespace tidwick
