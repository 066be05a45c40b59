#pragma once

#include "model/KeyValueStore.h"
#include "platform/Notifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <functional>

namespace tidwick {

// Notifications through the desktop's org.freedesktop.Notifications service.
// The desktop has no permission of its own: until we have asked, the answer
// is "not determined"; after that it is "authorized" while a notification
// service answers on the session bus and "denied" otherwise. That we asked
// is remembered in `store` (when given) so it survives a restart.
// A click on one of our notifications comes back as the service's
// ActionInvoked signal, in the thread that made this object.
class FreedesktopNotifications final : public QObject, public Notifications
{
    Q_OBJECT
public:
    explicit FreedesktopNotifications(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                      KeyValueStore *store = nullptr, int timeoutMs = 2000);
    ~FreedesktopNotifications() override;

    // Called when the user clicks a notification this object showed.
    void setOpenRequested(std::function<void()> openRequested);

    NotificationAuthorization authorizationStatus() override;
    void requestAuthorization() override;
    bool add(const NotificationRequest &request) override;

private slots:
    void actionInvoked(uint id, const QString &action);

private:
    bool isOurs(uint id);

    // A notification the service showed for one of our identifiers, and
    // which service instance showed it.
    struct Shown {
        uint id = 0;
        QString server;
    };

    bool serviceAnswers();
    bool wasRequested();
    QString serverIdentity();
    uint replacedId(const QString &identifier, const QString &server);
    void rememberShown(const QString &identifier, const Shown &shown);

    QDBusConnection m_bus;
    KeyValueStore *m_store;
    const int m_timeoutMs;
    QMutex m_mutex;
    bool m_requested = false;
    QHash<QString, Shown> m_shown;  // our identifier -> what the service showed, for replacing
    std::function<void()> m_openRequested;
};

inline const QString notificationsRequestedKey = QStringLiteral("notificationsRequested");
// Identifier -> {"id", "server"}: a reminder replaces the last one also
// after a restart of the application.
inline const QString shownNotificationsKey = QStringLiteral("shownNotifications");

} // namespace tidwick
