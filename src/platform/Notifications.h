#pragma once

#include "model/Enums.h"

#include <QList>
#include <QMutex>
#include <QString>

namespace tidwick {

// The notification centre's own answer about our permission.
enum class NotificationAuthorization { notDetermined, denied, authorized, provisional, ephemeral };

PermissionStatus toPermissionStatus(NotificationAuthorization authorization);

// One local notification; a new one replaces a shown one of the same identifier.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;

    bool operator==(const NotificationRequest &) const = default;
};

// The "ready-to-sweep" notification for an amount in decimal megabytes.
NotificationRequest readyNotification(bool alwaysUseTrash, double megabytes);

// Where notifications go. Calls may block briefly (a round trip to the
// desktop's notification service), so the app makes them off the main thread.
class Notifications
{
public:
    virtual ~Notifications() = default;
    virtual NotificationAuthorization authorizationStatus() = 0;
    // Asks for permission; the answer is read back with authorizationStatus().
    virtual void requestAuthorization() = 0;
    // False when the request was not shown; callers ignore it.
    virtual bool add(const NotificationRequest &request) = 0;
};

PermissionStatus notificationPermission(Notifications &notifications);
void postReadyNotification(Notifications &notifications, bool alwaysUseTrash, double megabytes);

// For tests: answers what it is told and keeps what it was asked to show.
class RecordingNotifications final : public Notifications
{
public:
    explicit RecordingNotifications(
        NotificationAuthorization initial = NotificationAuthorization::notDetermined,
        NotificationAuthorization afterRequest = NotificationAuthorization::authorized);

    NotificationAuthorization authorizationStatus() override;
    void requestAuthorization() override;
    bool add(const NotificationRequest &request) override;

    void setAuthorization(NotificationAuthorization authorization);
    int requestCount() const;
    QList<NotificationRequest> posted() const;

private:
    mutable QMutex m_mutex;
    NotificationAuthorization m_authorization;
    NotificationAuthorization m_afterRequest;
    int m_requests = 0;
    QList<NotificationRequest> m_posted;
};

} // namespace tidwick
