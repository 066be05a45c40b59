#include "platform/Notifications.h"

#include "model/Formatters.h"

namespace tidwick {

// Provisional and ephemeral answers count as granted, like a full authorization; notDetermined
// breaks out of the switch to the shared return below.
PermissionStatus toPermissionStatus(NotificationAuthorization authorization)
{
    switch (authorization) {
    case NotificationAuthorization::denied:
        return PermissionStatus::denied;
    case NotificationAuthorization::authorized:
    case NotificationAuthorization::provisional:
    case NotificationAuthorization::ephemeral:
        return PermissionStatus::granted;
    case NotificationAuthorization::notDetermined:
        break;
    }
    return PermissionStatus::notDetermined;
}

NotificationRequest readyNotification(bool alwaysUseTrash, double megabytes)
{
    // Every call uses the same identifier, so a newer post replaces one still shown; only the body
    // depends on alwaysUseTrash.
    return {QStringLiteral("ready-to-sweep"),
            megabytesText(megabytes) + QStringLiteral(" is ready to sweep"),
            alwaysUseTrash
                ? QStringLiteral("Open Tidwick to review it. Everything goes to the Trash first.")
                : QStringLiteral("Open Tidwick to review it before anything is deleted.")};
}

PermissionStatus notificationPermission(Notifications &notifications)
{
    return toPermissionStatus(notifications.authorizationStatus());
}

void postReadyNotification(Notifications &notifications, bool alwaysUseTrash, double megabytes)
{
    // The bool from add is dropped, as the interface allows.
    notifications.add(readyNotification(alwaysUseTrash, megabytes));
}

RecordingNotifications::RecordingNotifications(NotificationAuthorization initial,
                                               NotificationAuthorization afterRequest)
    : m_authorization(initial), m_afterRequest(afterRequest)
{
}

NotificationAuthorization RecordingNotifications::authorizationStatus()
{
    const QMutexLocker lock(&m_mutex);
    return m_authorization;
}

void RecordingNotifications::requestAuthorization()
{
    const QMutexLocker lock(&m_mutex);
    // Counted on every call, even once answered, so a test can see repeated asks.
    ++m_requests;
    // Like the real centre: only the first request asks; later ones keep the answer.
    if (m_authorization == NotificationAuthorization::notDetermined)
        m_authorization = m_afterRequest;
}

bool RecordingNotifications::add(const NotificationRequest &request)
{
    // Kept whatever the permission, so a test sees a post that should not have happened.
    const QMutexLocker lock(&m_mutex);
    m_posted.append(request);
    return true;
}

void RecordingNotifications::setAuthorization(NotificationAuthorization authorization)
{
    const QMutexLocker lock(&m_mutex);
    // Set whatever the current state; the preset afterRequest answer applies again only once this
    // is set back to notDetermined.
    m_authorization = authorization;
}

int RecordingNotifications::requestCount() const
{
    const QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<NotificationRequest> RecordingNotifications::posted() const
{
    const QMutexLocker lock(&m_mutex);
    return m_posted;
}

} // namespace tidwick
