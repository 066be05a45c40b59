#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tidwick::testing {

// A private session bus for the duration of a test: a dbus-daemon of its
// own, so services registered on it never meet the desktop's.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // False where dbus-daemon is missing or did not start.
    bool isValid() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // A connection of its own, named `name` inside this process.
    QDBusConnection connect(const QString &name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

} // namespace tidwick::testing
