/*
 * Runs a dbus-daemon of its own for a test and hands out named connections to it. The constructor
 * starts the daemon with --print-address and takes the bus address from its first line of output;
 * with a service folder it first writes a config file naming that folder as the only service
 * directory. connect records every name it is given, so the destructor can disconnect them all
 * before it stops the daemon and the processes below it.
 */
#include "support/PrivateBus.h"

#include <QFile>
#include <QStandardPaths>
#include <csignal>

namespace tidwick::testing {
namespace {

// A session bus's configuration whose only service folder is `folder`.
QByteArray configuration(const QString &folder)
{
    return QByteArrayLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>)") + folder.toHtmlEscaped().toUtf8() + QByteArrayLiteral(R"(</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
}

// Every process below `parent`, children before their own.
QList<pid_t> descendants(pid_t parent)
{
    QList<pid_t> found;
    // The kernel lists a task's direct children in this file as space-separated pids; where it
    // cannot be opened the list stays empty.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (parent <= 0 || !children.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray &child : children.readAll().split(' ')) {
        // Pieces that are not numbers, such as an empty one after a trailing space, give toInt 0
        // and are skipped.
        if (const pid_t pid = child.trimmed().toInt(); pid > 0)
            found << pid << descendants(pid);
    }
    return found;
}

} // namespace

PrivateBus::PrivateBus(const QString &serviceFolder)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    // --nofork keeps the daemon as this QProcess's child, so its output can be read and it can be
    // killed; arguments[0] is swapped for a config file below when one is used.
    QStringList arguments{QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")};
    if (!serviceFolder.isEmpty()) {
        QFile config(m_configFolder.filePath(QStringLiteral("bus.conf")));
        // If the temporary folder or the config cannot be written, no daemon starts and isValid
        // stays false.
        if (!m_configFolder.isValid() || !config.open(QIODevice::WriteOnly)
            || config.write(configuration(serviceFolder)) < 0)
            return;
        config.close();
        arguments[0] = QStringLiteral("--config-file=") + config.fileName();
    }
    m_daemon.start(daemon, arguments);
    // Waits up to 5 seconds for the address line; if none comes the address stays empty and the
    // bus reports invalid.
    if (m_daemon.waitForReadyRead(5000))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const QString &name : m_names)
        QDBusConnection::disconnectFromBus(name);
    // The services it started (below a babysitter process of its own) would
    // outlive it: they end with it.
    for (const pid_t pid : descendants(pid_t(m_daemon.processId())))
        ::kill(pid, SIGTERM);
    // With no started daemon processId is 0, so descendants finds nothing; waitForFinished reaps
    // the killed daemon.
    m_daemon.kill();
    m_daemon.waitForFinished();
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    // The name is kept before connecting, so even a failed connection is disconnected in the
    // destructor.
    m_names.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

bool PrivateBus::serve(const QString &name, QObject *object, const QString &service, const QString &path)
{
    QDBusConnection connection = connect(name);
    return connection.registerObject(path, object, QDBusConnection::ExportAllSlots)
        && connection.registerService(service);
}

} // namespace tidwick::testing
