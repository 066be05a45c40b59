#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>

class QDBusPendingCallWatcher;

namespace tidwick {

// Whether the desktop has a tray to show an icon in, followed as trays come
// and go: a panel started after Tidwick (the order of many logins) or
// restarted. A tray on the session bus is a status-notifier watcher with a
// host registered; its owner and host are watched and asked without waiting.
// `otherTray` answers for a tray off the bus (the X11 system-tray
// selection), asked when the bus's answer changes. Until the bus answers,
// there is no tray.
class TrayWatch : public QObject
{
    Q_OBJECT
public:
    using OtherTray = std::function<bool()>;

    explicit TrayWatch(const QDBusConnection &bus, OtherTray otherTray = {}, QObject *parent = nullptr);

    bool isAvailable() const { return m_available; }

    // The service a status-notifier host's watcher owns on the session bus.
    static QString watcherService();

signals:
    void availabilityChanged();

private slots:
    void ask();

private:
    void answered(QDBusPendingCallWatcher *call, quint64 question);
    void settle(bool hosted);

    QDBusConnection m_bus;
    OtherTray m_otherTray;
    quint64 m_question = 0;  // only the answer to the latest question counts
    bool m_available = false;
};

// Whether an X11 system tray (the `_NET_SYSTEM_TRAY_S0` selection) has an
// owner; false away from X11.
bool x11TrayPresent();

} // namespace tidwick
