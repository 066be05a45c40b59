// The scheduled scan and the ready-to-sweep reminder.
#include "state/AppState.h"

#include "state/Background.h"
#include "state/ScanRules.h"

#include <QTimer>

namespace tidwick {

void AppState::startAutoScanLoop()
{
    // Once per process, however often a window asks.
    if (m_autoScanTask)
        return;
    m_autoScanTask = makeTask();
    runAutoScanLoop(m_autoScanTask);
}

void AppState::runAutoScanLoop(const TaskHandle &task)
{
    if (task->isCancelled())
        return task->finish();
    autoScanIfDue();
    QTimer::singleShot(m_services.timing.autoScanCheck, this, [this, task] { runAutoScanLoop(task); });
}

void AppState::autoScanIfDue()
{
    AutoScanCheck check;
    check.hasOnboarded = m_hasOnboarded;
    check.schedule = m_schedule;
    check.lastScanAt = m_lastScanAt;
    check.now = now();
    check.phase = m_scanPhase;
    check.isSweeping = m_isSweeping;
    check.appActive = m_services.isApplicationActive && m_services.isApplicationActive();
    check.selection = m_selection;
    if (isAutoScanDue(check))
        startScan(false);
}

void AppState::remindIfReady()
{
    ReminderCheck check;
    check.readyMB = readyMB();
    check.remindWhenReady = m_remindWhenReady;
    check.appActive = m_services.isApplicationActive && m_services.isApplicationActive();
    check.remindedAt = m_remindedAt;
    check.lastSweptAt = m_lastSweptAt;
    if (!shouldRemind(check))
        return;
    // Stamped before we know whether it can be shown: a refusal is not
    // asked again after every scan.
    setRemindedAt(now());
    postReminder(check.readyMB);
}

void AppState::postReminder(double megabytes)
{
    if (!m_services.notifications)
        return;
    // Both calls are round trips to the desktop's notification service.
    runInBackground(
        toolPool(), this,
        [notifications = m_services.notifications, trash = m_alwaysUseTrash, megabytes] {
            if (notificationPermission(*notifications) == PermissionStatus::granted)
                postReadyNotification(*notifications, trash, megabytes);
        },
        [] {});
}

} // namespace tidwick
