#pragma once

#include "model/KeyValueStore.h"
#include "platform/Notifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QMutex>


namespace tidwick {

// Notifications through the desktop's org.freedesktop.Notifications service.
// The desktop has no permission of its own: until we have asked, the answer
// is "not determined"; after that it is "authorized" while a notification
// service answers on the session bus and "denied" otherwise. That we asked
// is remembered in `store` (when given) so it survives a restart.
class FreedesktopNotifications final : public Notifications
{
public:
    explicit FreedesktopNotifications(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                      KeyValueStore *store = nullptr, int timeoutMs = 2000);

    NotificationAuthorization authorizationStatus() override;
    void requestAuthorization() override;
    bool add(const NotificationRequest &request) override;

private:
    bool serviceAnswers();
    bool wasRequested();

    QDBusConnection m_bus;
    KeyValueStore *m_store;
    const int m_timeoutMs;
    QMutex m_mutex;
    bool m_requested = false;
    QHash<QString, uint> m_shownIds;  // our identifier -> the service's id, for replacing
};

inline const QString notificationsRequestedKey = QStringLiteral("notificationsRequested");

} // namespace tidwick
