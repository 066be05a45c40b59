// Full Disk Access, the notification permission and the end of onboarding.
#include "state/AppState.h"

#include "model/PropertyChange.h"
#include "platform/SettingsURL.h"
#include "state/Background.h"

#include <QTimer>

namespace tidwick {

void AppState::setFullDiskAccess(PermissionStatus value)
{
    const PermissionStatus previous = m_fullDiskAccess;
    changeProperty(this, m_fullDiskAccess, value, &AppState::fullDiskAccessChanged);
    refreshAfterAccessChange(previous);
}

void AppState::refreshAfterAccessChange(PermissionStatus previous)
{
    if (m_fullDiskAccess != PermissionStatus::granted || previous == PermissionStatus::granted)
        return;
    // Folders that were closed to us count now: measure again, at once for
    // the screen in view, on their next visit for the others.
    refreshDisk();
    setAppsScannedAt(std::nullopt);
    if (selectionOrOverview() == SidebarItem::uninstaller)
        scanApps(false);
    setFilesScannedAt(std::nullopt);
    if (selectionOrOverview() == SidebarItem::large)
        scanFiles(false);
    setStorageScannedAt(std::nullopt);
    if (selectionOrOverview() == SidebarItem::storage)
        scanStorage(false);
}

void AppState::refreshPermissions()
{
    const PermissionStatus access = m_services.probeFullDiskAccess();
    if (access != m_fullDiskAccess)
        setFullDiskAccess(access);
    if (!m_services.notifications)
        return;
    runInBackground(
        toolPool(), this,
        [notifications = m_services.notifications] { return notificationPermission(*notifications); },
        [this](PermissionStatus status) { setNotificationStatus(status); });
}

void AppState::openFullDiskAccessSettings()
{
    openSettingsURL(fullDiskAccessSettingsURL, m_services.openURL);
    cancelAccessWatch();
    const TaskHandle task = makeTask();
    connect(task.get(), &Task::finished, this, [this, weak = std::weak_ptr<Task>(task)] {
        if (weak.lock() == m_accessWatchTask)
            emit accessWatchTaskChanged();
    });
    setAccessWatchTask(task);
    watchAccessRound(task, 0);
}

void AppState::watchAccessRound(const TaskHandle &task, int round)
{
    if (task->isCancelled() || round >= m_services.timing.accessWatchRounds) {
        task->finish();
        return;
    }
    QTimer::singleShot(m_services.timing.accessWatch, this, [this, task, round] {
        // A watch cancelled while it slept does nothing more.
        if (task->isCancelled())
            return task->finish();
        if (m_services.probeFullDiskAccess() != PermissionStatus::granted)
            return watchAccessRound(task, round + 1);
        setFullDiskAccess(PermissionStatus::granted);
        m_services.activateApplication();
        task->finish();
    });
}

void AppState::cancelAccessWatch()
{
    if (!m_accessWatchTask)
        return;
    const TaskHandle task = std::exchange(m_accessWatchTask, nullptr);
    task->cancel();
    task->finish();
    emit accessWatchTaskChanged();
}

void AppState::applyNotificationStatus(PermissionStatus status)
{
    setNotificationStatus(status);
    assignRemindWhenReady(status == PermissionStatus::granted);
}

void AppState::requestNotificationPermission()
{
    if (!m_services.notifications)
        return;
    // Every turn-on is the user's latest choice, also one made while an
    // earlier request still runs: that request's answer then serves it.
    m_requestedChoice = ++m_reminderChoices;
    if (m_notificationRequest)
        return;  // the service is asked once at a time; its answer is the same for both
    m_notificationRequest = makeTask();
    emit isRequestingNotificationsChanged();
    runInBackground(
        toolPool(), this,
        [notifications = m_services.notifications] {
            notifications->requestAuthorization();
            return notificationPermission(*notifications);
        },
        [this](PermissionStatus status) {
            m_notificationRequest.reset();
            emit isRequestingNotificationsChanged();
            applyNotificationAnswer(status, m_requestedChoice);
        });
}

void AppState::applyNotificationAnswer(PermissionStatus status, quint64 choiceAtRequest)
{
    setNotificationStatus(status);
    // The user chose the reminder otherwise after the last turn-on: that
    // choice stands.
    if (m_reminderChoices == choiceAtRequest)
        assignRemindWhenReady(status == PermissionStatus::granted);
}

// Where nothing can be saved, the first-run steps would come back at every
// start, never knowing they were done: they are skipped, and the window says
// why the settings won't last.
void AppState::checkSettingsCanBeSaved()
{
    if (!m_services.settingsSaveProblem)
        return;
    runInBackground(toolPool(), this, [probe = m_services.settingsSaveProblem] { return probe(); },
                    [this](const QString &problem) {
        if (problem.isEmpty())
            return;
        changeProperty(this, m_settingsProblem,
                       QStringLiteral("Tidwick can’t save its settings: %1. Changes last until it quits.").arg(problem),
                       &AppState::settingsProblemChanged);
        if (!m_hasOnboarded)
            finishOnboarding();
    });
}

void AppState::finishOnboarding()
{
    cancelAccessWatch();
    setHasOnboarded(true);
    setSelection(SidebarItem::overview);
    setScanPhase(ScanPhase::idle);
}

} // namespace tidwick
