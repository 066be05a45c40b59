#pragma once

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QLocalServer;

namespace tidwick {

class ApplicationInterface;

// Tidwick runs once per user session, so that two of it never write the
// same settings and history. The first start owns the application id as its
// D-Bus name and answers org.freedesktop.Application there (what desktops
// call for a DBusActivatable entry); a later start finds the name taken,
// asks the owner to Activate, and ends. Where there is no session bus the
// same goes through a lock file in the runtime folder, held for as long as
// the first runs, and a socket beside it. Every wait has a limit, so a stuck
// bus or a stuck instance never hangs a start.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        running,     // this is the one instance: go on starting
        handedOver,  // the running one was asked to come forward: end here
        failed,      // another one runs but did not answer: end here (problem())
    };

    explicit SingleInstance(QString applicationId, int waitLimitMs = 10000, QObject *parent = nullptr);
    ~SingleInstance() override;

    // A `bus` that is not connected means there is no session bus.
    // `lockFolder` comes from instanceFolder(); when it is empty the start
    // goes on without a lock.
    Claim claim(QDBusConnection bus, const QString &lockFolder);
    QString problem() const { return m_problem; }

signals:
    // Another start, or the desktop, asked for Tidwick.
    void activationRequested();

private:
    std::optional<Claim> claimName(QDBusConnection bus);
    std::optional<Claim> handOverOnBus(QDBusConnection &bus);
    Claim claimLock(const QString &lockFolder);
    bool handOverBySocket(const QString &socketPath, const QDeadlineTimer &deadline) const;
    void listen(const QString &socketPath);
    void answerCallers();

    QString m_id;
    int m_waitLimitMs;
    QString m_problem;
    std::optional<QDBusConnection> m_bus;  // while this instance owns the name
    ApplicationInterface *m_interface = nullptr;
    int m_lock = -1;  // the locked file's descriptor
    std::unique_ptr<QLocalServer> m_server;
};

// The folder for the lock file and its socket: `runtimeFolder` when it is a
// folder of this user's own that no one else can enter, else `fallback`,
// made with mode 0700 (its missing parents too) and checked the same way.
// Empty when neither will do; never a folder another user could have put
// in place, and never "/".
QString instanceFolder(const QString &runtimeFolder, const QString &fallback);

} // namespace tidwick
