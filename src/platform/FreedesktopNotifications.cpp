#include "platform/FreedesktopNotifications.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace tidwick {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FreedesktopNotifications::FreedesktopNotifications(const QDBusConnection &bus, KeyValueStore *store,
                                                   int timeoutMs)
    : m_bus(bus), m_store(store), m_timeoutMs(timeoutMs)
{
}

bool FreedesktopNotifications::wasRequested()
{
    const QMutexLocker lock(&m_mutex);
    if (!m_requested && m_store)
        m_requested = m_store->value(notificationsRequestedKey).toBool();
    return m_requested;
}

bool FreedesktopNotifications::serviceAnswers()
{
    if (!m_bus.isConnected())
        return false;
    const QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface,
                                                             QStringLiteral("GetServerInformation"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

NotificationAuthorization FreedesktopNotifications::authorizationStatus()
{
    if (!wasRequested())
        return NotificationAuthorization::notDetermined;
    return serviceAnswers() ? NotificationAuthorization::authorized
                            : NotificationAuthorization::denied;
}

void FreedesktopNotifications::requestAuthorization()
{
    const QMutexLocker lock(&m_mutex);
    m_requested = true;
    if (m_store)
        m_store->setValue(notificationsRequestedKey, true);
}

bool FreedesktopNotifications::add(const NotificationRequest &request)
{
    if (!m_bus.isConnected())
        return false;
    uint replaces = 0;
    {
        const QMutexLocker lock(&m_mutex);
        replaces = m_shownIds.value(request.identifier, 0);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface,
                                                       QStringLiteral("Notify"));
    call << QStringLiteral("Tidwick") << replaces << QString() << request.title << request.body
         << QStringList() << QVariantMap() << -1;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QMutexLocker lock(&m_mutex);
    m_shownIds.insert(request.identifier, reply.arguments().constFirst().toUInt());
    return true;
}

} // namespace tidwick
