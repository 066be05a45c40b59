/*
 * Shows notifications through the org.freedesktop.Notifications D-Bus service, with every call
 * blocking for at most the timeout. Authorization is a remembered "asked" flag plus whether the
 * service answers now. add reads the server's identity, reuses a stored id only when that same
 * identity gave it, sends Notify and records the returned id in memory and in the store. A click
 * reaches the open callback only for an id held in memory, and m_mutex guards the flag and that
 * table.
 */
#include "platform/FreedesktopNotifications.h"

#include "platform/Environment.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace tidwick {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");

} // namespace

FreedesktopNotifications::FreedesktopNotifications(const QDBusConnection &bus, KeyValueStore *store,
                                                   int timeoutMs)
    : m_bus(bus), m_store(store), m_timeoutMs(timeoutMs)
{
    // Only the service's own signals: anyone else on the bus could send
    // ActionInvoked with a guessed id.
    if (m_bus.isConnected())
        m_bus.connect(service, objectPath, interface, QStringLiteral("ActionInvoked"), this,
                      SLOT(actionInvoked(uint,QString)));
}

FreedesktopNotifications::~FreedesktopNotifications() = default;

void FreedesktopNotifications::setOpenRequested(std::function<void()> openRequested)
{
    m_openRequested = std::move(openRequested);
}

void FreedesktopNotifications::actionInvoked(uint id, const QString &action)
{
    // Only the "default" action counts, and only for ids shown by this object; ids known just from
    // the store, from before a restart, do not match here.
    if (action != QLatin1String("default") || !isOurs(id) || !m_openRequested)
        return;
    m_openRequested();
}

bool FreedesktopNotifications::isOurs(uint id)
{
    const QMutexLocker lock(&m_mutex);
    for (const Shown &shown : std::as_const(m_shown)) {
        if (shown.id == id)
            return true;
    }
    return false;
}

bool FreedesktopNotifications::wasRequested()
{
    const QMutexLocker lock(&m_mutex);
    // While false, the store is read again on every call; once true, the cached value alone
    // answers.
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
    // Any reply that is not an error or a timeout counts as the service answering; its content is
    // ignored.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

NotificationAuthorization FreedesktopNotifications::authorizationStatus()
{
    if (!wasRequested())
        return NotificationAuthorization::notDetermined;
    // Once asked, the answer follows whether the service answers right now, so a stopped service
    // reads as denied until it answers again.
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

// The bus instance and the service's connection on it. Notification ids
// count from 1 again when the service restarts, so a stored id counts only
// for the instance that gave it: another one would replace some other
// application's notification.
QString FreedesktopNotifications::serverIdentity()
{
    const QDBusMessage idCall = QDBusMessage::createMethodCall(
        busService, busPath, busService, QStringLiteral("GetId"));
    const QDBusMessage busId = m_bus.call(idCall, QDBus::Block, m_timeoutMs);
    QDBusMessage ownerCall = QDBusMessage::createMethodCall(busService, busPath, busService,
                                                            QStringLiteral("GetNameOwner"));
    ownerCall << service;
    const QDBusMessage owner = m_bus.call(ownerCall, QDBus::Block, m_timeoutMs);
    // Either call failing gives an empty identity, which makes replacedId return 0 so that Notify
    // shows a fresh notification.
    if (busId.type() != QDBusMessage::ReplyMessage || busId.arguments().isEmpty()
        || owner.type() != QDBusMessage::ReplyMessage || owner.arguments().isEmpty())
        return {};
    // For a bus id X and a service owner ":1.42" this gives "X/:1.42".
    return busId.arguments().constFirst().toString() + QLatin1Char('/')
           + owner.arguments().constFirst().toString();
}

uint FreedesktopNotifications::replacedId(const QString &identifier, const QString &server)
{
    if (server.isEmpty())
        return 0;
    const QMutexLocker lock(&m_mutex);
    Shown shown = m_shown.value(identifier);
    // Memory is tried first; the store is read only when memory holds no id for this identifier,
    // as after a restart.
    if (shown.id == 0 && m_store) {
        const QVariantMap stored = m_store->value(shownNotificationsKey).toMap().value(identifier).toMap();
        shown = {stored.value(QStringLiteral("id")).toUInt(), stored.value(QStringLiteral("server")).toString()};
    }
    // A server mismatch, such as an id saved under an earlier bus instance, gives 0, which Notify
    // takes to mean a new notification.
    return shown.server == server ? shown.id : 0;
}

void FreedesktopNotifications::rememberShown(const QString &identifier, const Shown &shown)
{
    const QMutexLocker lock(&m_mutex);
    m_shown.insert(identifier, shown);
    if (!m_store)
        return;
    QVariantMap stored = m_store->value(shownNotificationsKey).toMap();
    // The id is stored as qint64 and read back with toUInt in replacedId.
    stored.insert(identifier, QVariantMap{{QStringLiteral("id"), qint64(shown.id)},
                                          {QStringLiteral("server"), shown.server}});
    m_store->setValue(shownNotificationsKey, stored);
}

bool FreedesktopNotifications::add(const NotificationRequest &request)
{
    if (!m_bus.isConnected())
        return false;
    const QString server = serverIdentity();
    const uint replaces = replacedId(request.identifier, server);
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface,
                                                       QStringLiteral("Notify"));
    // The icon and entry by name, as installed; "default" is what servers
    // run on a click of the notification itself.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), ownBundleIdentifier}};
    // The arguments follow Notify's order: app name, replaced id, icon, summary, body, actions as
    // key/label pairs, hints, and -1 for the server's default expiry.
    call << QStringLiteral("Tidwick") << replaces << ownBundleIdentifier << request.title << request.body
         << QStringList{QStringLiteral("default"), QStringLiteral("Open Tidwick")} << hints << -1;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Notify replies with the id the server assigned; it is remembered with the identity read
    // before the call.
    rememberShown(request.identifier, {reply.arguments().constFirst().toUInt(), server});
    return true;
}

} // namespace tidwick
