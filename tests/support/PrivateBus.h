#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tidwick::testing {

// A private session bus for the duration of a test: a dbus-daemon of its
// own, so services registered on it never meet the desktop's. With a
// `serviceFolder`, the bus starts the services described there (and no
// others) when they are called.
class PrivateBus
{
public:
    explicit PrivateBus(const QString &serviceFolder = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // False where dbus-daemon is missing or did not start.
    bool isValid() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // A connection of its own, named `name` inside this process.
    QDBusConnection connect(const QString &name);
    // Offers `object`'s slots at `path` as `service`, on a connection named
    // `name` (reach it again with connect(name)). False when either is refused.
    bool serve(const QString &name, QObject *object, const QString &service, const QString &path);

private:
    QTemporaryDir m_configFolder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

} // namespace tidwick::testing
