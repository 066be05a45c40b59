/*
 * Follows whether a tray exists by asking the status-notifier watcher's
 * IsStatusNotifierHostRegistered property over D-Bus without blocking, and asking again whenever
 * the watcher's owner changes or a host registers or unregisters. Each question is numbered, so
 * only the reply to the newest one settles the state. Settling folds in the optional off-bus check
 * and emits availabilityChanged only when the combined answer flips. x11TrayPresent is such an
 * off-bus check, looking for an owner of the X11 tray selection.
 */
#include "app/TrayWatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

#ifdef TIDWICK_HAS_XCB
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>
#endif

namespace tidwick {
namespace {

const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

QString TrayWatch::watcherService()
{
    return QStringLiteral("org.kde.StatusNotifierWatcher");
}

// Subscriptions are made before the first ask, so a change that lands while that question is
// pending starts a newer question instead of going unseen.
TrayWatch::TrayWatch(const QDBusConnection &bus, OtherTray otherTray, QObject *parent)
    : QObject(parent), m_bus(bus), m_otherTray(std::move(otherTray))
{
    // With no connected bus nothing is watched, and the single ask below settles at once on the
    // off-bus answer alone.
    if (m_bus.isConnected()) {
        auto *owner = new QDBusServiceWatcher(watcherService(), m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayWatch::ask);
        // A watcher may take its name before its host registers, or lose
        // the host while it stays.
        for (const char *signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
            m_bus.connect(watcherService(), watcherPath, watcherInterface, QString::fromLatin1(signal), this,
                          SLOT(ask()));
    }
    // On a connected bus the reply arrives later, so isAvailable stays false until then.
    ask();
}

void TrayWatch::ask()
{
    // Numbering comes before the connection check, so any reply still in flight goes stale
    // whichever way this ask ends.
    const quint64 question = ++m_question;
    if (!m_bus.isConnected())
        return settle(false);
    QDBusMessage get = QDBusMessage::createMethodCall(watcherService(), watcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    // The watcher is parented to this object, so a reply that never comes leaves nothing behind
    // when the TrayWatch goes.
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, question](QDBusPendingCallWatcher *finished) { answered(finished, question); });
}

void TrayWatch::answered(QDBusPendingCallWatcher *call, quint64 question)
{
    // deleteLater rather than delete, because this runs inside the watcher's own finished signal.
    call->deleteLater();
    // For example, question 1 is pending when an owner change asks question 2; the reply to 1 then
    // arrives with 1 != 2 and is dropped.
    if (question != m_question)
        return;
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // No watcher on the bus answers with an error: no tray there.
    settle(!reply.isError() && reply.value().variant().toBool());
}

void TrayWatch::settle(bool hosted)
{
    // Short-circuits, so the off-bus callback is called only when the bus reports no host; an
    // empty callback counts as no tray.
    const bool available = hosted || (m_otherTray && m_otherTray());
    if (available == m_available)
        return;
    m_available = available;
    emit availabilityChanged();
}

bool x11TrayPresent()
{
#ifdef TIDWICK_HAS_XCB
    // There is no application object before startup and no X11 interface on other platforms; both
    // count as no tray.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    static const char name[] = "_NET_SYSTEM_TRAY_S0";
    // only_if_exists is 1, so the atom is not created: if no client ever interned the name, the
    // reply carries XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    // xcb replies are malloc'd and must be released with free.
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    // A failed request (null reply) counts as no owner.
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
#else
    return false;
#endif
}

} // namespace tidwick
