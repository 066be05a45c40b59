/*
 * Implements the once-per-session guard. claim() first tries to own the application id as a D-Bus
 * name and falls back to an exclusive flock on a file in the lock folder when the bus is absent or
 * of no use. A start that loses asks the winner to come forward, either with an Activate call on
 * the bus or with a one-line request over a local socket. The winner answers that request with a
 * one-line acknowledgment, and the losing start then reports handedOver. The winner keeps the
 * name, or the lock and its socket server, until destruction, and every blocking call is limited
 * by m_waitLimitMs.
 */
#include "app/SingleInstance.h"

#include "app/ApplicationInterface.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {
namespace {

// RequestName's flag and answers (the D-Bus specification's numbers).
constexpr uint doNotQueue = 4;
constexpr uint primaryOwner = 1;
constexpr uint alreadyOwner = 4;
// A claim that keeps meeting an owner that ends before it answers gives up.
constexpr int claimAttempts = 3;
// This pause between lock rounds keeps a failing hand-over from spinning the processor.
constexpr int lockRetryMs = 50;
// What a hand-over over the socket says and hears; anything longer is not one.
constexpr char activateLine[] = "activate\n";
constexpr char answerLine[] = "ok\n";
// This bound applies to both readLine calls, and it is also how many unterminated bytes a caller
// may send before it is cut off.
constexpr qint64 longestLine = 64;

QDBusMessage busCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

// SO_PEERCRED gives the uid of the process at the other end of a Unix socket. A failed lookup
// counts as a different user.
bool isFromThisUser(qintptr socket)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

// Only this user may enter it: a real folder (not a link), owned by us,
// closed to the group and others (closed by us when `close` is set).
bool isOwnPrivateFolder(const QByteArray &path, bool close)
{
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_DIRECTORY makes it fail on anything
    // but a folder. fstat then inspects the very folder that was opened.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // 077 masks the group and other bits. For example, mode 0755 is refused unless `close` is set
    // and the fchmod to 0700 succeeds.
    const bool own = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()
                     && ((st.st_mode & 077) == 0 || (close && ::fchmod(fd, 0700) == 0));
    ::close(fd);
    return own;
}

// Every missing folder on the way is made with mode 0700; those that exist
// are the user's own arrangement.
bool makePrivatePath(const QByteArray &path)
{
    struct stat st {};
    // An existing path only has to be a folder here; its owner and mode are checked afterwards by
    // isOwnPrivateFolder.
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const qsizetype slash = path.lastIndexOf('/');
    // Parents are made first. With "/a/b" the function recurses into "/a", and for "/a" the slash
    // sits at index 0, so the recursion stops there.
    if (slash > 0 && !makePrivatePath(path.left(slash)))
        return false;
    // EEXIST covers another process creating the same folder between the stat and the mkdir.
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

bool isUsable(const QString &folder, bool close)
{
    return folder.startsWith(QLatin1Char('/')) && folder != QLatin1String("/")
           && isOwnPrivateFolder(QFile::encodeName(folder), close);
}

} // namespace

QString instanceFolder(const QString &runtimeFolder, const QString &fallback)
{
    const QString runtime = QDir::cleanPath(runtimeFolder);
    // The runtime folder is only checked and never tightened, so one that others can enter is
    // passed over in favour of the fallback.
    if (!runtimeFolder.isEmpty() && isUsable(runtime, false))
        return runtime;
    const QString own = QDir::cleanPath(fallback);
    if (fallback.isEmpty() || !own.startsWith(QLatin1Char('/')) || !makePrivatePath(QFile::encodeName(own)))
        return {};
    // Only the fallback, Tidwick's own folder, may have its mode narrowed to 0700.
    return isUsable(own, true) ? own : QString();
}

SingleInstance::SingleInstance(QString applicationId, int waitLimitMs, QObject *parent)
    : QObject(parent), m_id(std::move(applicationId)), m_waitLimitMs(waitLimitMs)
{
}

SingleInstance::~SingleInstance()
{
    // m_bus is set only when the name was won, so an instance guarded by the lock file skips this
    // part.
    if (m_bus) {
        QDBusMessage release = busCall(QStringLiteral("ReleaseName"));
        release << m_id;
        // send() does not wait for a reply, so the destructor never blocks on the bus.
        m_bus->send(release);
        m_bus->unregisterObject(ApplicationInterface::objectPath(m_id));
    }
    // The server closes while the lock is still held, so the next start that wins the lock can
    // remove the socket and listen there.
    m_server.reset();
    if (m_lock >= 0)
        ::close(m_lock);
}

SingleInstance::Claim SingleInstance::claim(QDBusConnection bus, const QString &lockFolder)
{
    if (bus.isConnected()) {
        // An empty result means the bus was of no use, and the lock file takes over.
        if (const std::optional<Claim> claimed = claimName(bus))
            return *claimed;
    }
    return claimLock(lockFolder);
}

// Nothing when the bus is of no use (it refused or did not answer in time):
// the lock file stands in for it.
std::optional<SingleInstance::Claim> SingleInstance::claimName(QDBusConnection bus)
{
    // The interface is there before the name, so whoever sees an owner finds it.
    const QString path = ApplicationInterface::objectPath(m_id);
    m_interface = new ApplicationInterface(this);
    connect(m_interface, &ApplicationInterface::activationRequested, this, &SingleInstance::activationRequested);
    // If the object cannot be exported, Activate could not reach this instance, so the bus is
    // treated as unusable.
    if (!bus.registerObject(path, m_interface, QDBusConnection::ExportAllSlots)) {
        delete m_interface;
        m_interface = nullptr;
        return std::nullopt;
    }
    // Each round asks for the name without queueing. When someone else owns it, the round tries to
    // hand over. If that owner vanished before answering, the name is asked for again, up to
    // claimAttempts times.
    for (int attempt = 0; attempt < claimAttempts; ++attempt) {
        QDBusMessage request = busCall(QStringLiteral("RequestName"));
        request << m_id << doNotQueue;
        const QDBusMessage reply = bus.call(request, QDBus::Block, m_waitLimitMs);
        // An error or a timeout here means the bus is of no use.
        if (reply.type() != QDBusMessage::ReplyMessage)
            break;
        const uint answer = reply.arguments().value(0).toUInt();
        if (answer == primaryOwner || answer == alreadyOwner) {
            m_bus = bus;
            return Claim::running;
        }
        if (const std::optional<Claim> handedOver = handOverOnBus(bus)) {
            // A start that hands over ends, so it stops exporting the interface.
            bus.unregisterObject(path);
            return handedOver;
        }
    }
    bus.unregisterObject(path);
    return std::nullopt;
}

// Nothing when the owner ended before it answered: the name is free again.
std::optional<SingleInstance::Claim> SingleInstance::handOverOnBus(QDBusConnection &bus)
{
    QDBusMessage activate = QDBusMessage::createMethodCall(m_id, ApplicationInterface::objectPath(m_id),
                                                           ApplicationInterface::interfaceName(),
                                                           QStringLiteral("Activate"));
    activate << QVariantMap();
    const QDBusMessage reply = bus.call(activate, QDBus::Block, m_waitLimitMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Claim::handedOver;
    // These two errors mean the owner has gone, so returning nullopt lets claimName ask for the
    // name again.
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return std::nullopt;
    // Any other error, a timeout included, means an owner exists but did not come forward.
    m_problem = QStringLiteral("Tidwick is already running but did not come forward: %1").arg(reply.errorMessage());
    return Claim::failed;
}

SingleInstance::Claim SingleInstance::claimLock(const QString &lockFolder)
{
    // An empty folder from instanceFolder ends up here, and the start goes on unguarded.
    if (!lockFolder.startsWith(QLatin1Char('/'))) {
        qWarning("Tidwick cannot make sure it runs only once: it has no folder of its own for a lock");
        return Claim::running;
    }
    const QString stem = lockFolder + QLatin1Char('/') + m_id;
    // O_NOFOLLOW refuses to open through a symbolic link at the lock file's name, and mode 0600
    // keeps a newly made file private to the user.
    const int lock = ::open(QFile::encodeName(stem + QStringLiteral(".lock")).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) {
        // Refusing to start over a lock file would help nobody.
        qWarning("Tidwick cannot make sure it runs only once (%s): %s", qPrintable(stem),
                 std::strerror(errno));
        return Claim::running;
    }
    const QString socketPath = stem + QStringLiteral(".socket");
    // One deadline covers the whole loop, so the retries and the socket waits together stay within
    // m_waitLimitMs.
    const QDeadlineTimer deadline(m_waitLimitMs);
    for (;;) {
        // Tried again each round: the running one may end while we ask it.
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            // The descriptor stays open because the flock lasts until it is closed, either in the
            // destructor or when the process ends.
            m_lock = lock;
            listen(socketPath);
            return Claim::running;
        }
        // EWOULDBLOCK means another process holds the lock, and EINTR means the call was
        // interrupted. Any other error makes locking impossible, and the start goes on alone.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            qWarning("Tidwick cannot make sure it runs only once (%s): %s", qPrintable(stem),
                     std::strerror(errno));
            m_lock = lock;
            return Claim::running;
        }
        // The holder may have the lock before its server listens, so a failed hand-over is retried
        // after lockRetryMs until the deadline passes.
        if (handOverBySocket(socketPath, deadline)) {
            ::close(lock);
            return Claim::handedOver;
        }
        if (deadline.hasExpired()) {
            ::close(lock);
            m_problem = QStringLiteral("Tidwick is already running but did not come forward.");
            return Claim::failed;
        }
        QThread::msleep(lockRetryMs);
    }
}

bool SingleInstance::handOverBySocket(const QString &socketPath, const QDeadlineTimer &deadline) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(activateLine);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    // Data may arrive in pieces, so the loop waits until a whole line is there; each wait gets
    // only what is left of the shared deadline.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    // Only the exact answer line counts; anything else, an empty read included, is a failed
    // hand-over.
    return socket.readLine(longestLine) == answerLine;
}

void SingleInstance::listen(const QString &socketPath)
{
    m_server = std::make_unique<QLocalServer>();
    // UserAccessOption limits the socket file to this user, and each caller's uid is checked again
    // on connection.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Left by an instance that ended: whoever holds the lock owns the socket.
    QLocalServer::removeServer(socketPath);
    if (!m_server->listen(socketPath)) {
        qWarning("Tidwick cannot be brought forward by a second start: %s", qPrintable(m_server->errorString()));
        return;
    }
    // If listening fails, this instance still runs, but a second start can no longer bring it
    // forward.
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::answerCallers);
}

void SingleInstance::answerCallers()
{
    // One newConnection signal can stand for several callers, so every pending connection is
    // taken.
    while (QLocalSocket *caller = m_server->nextPendingConnection()) {
        connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        // A caller from another user is dropped before anything it sent is read.
        if (!isFromThisUser(caller->socketDescriptor())) {
            caller->abort();
            caller->deleteLater();
            continue;
        }
        connect(caller, &QLocalSocket::readyRead, this, [this, caller] {
            // While a line is still partial, the code waits for more, unless the caller has
            // already sent more than longestLine without a newline.
            if (!caller->canReadLine()) {
                if (caller->bytesAvailable() > longestLine)
                    caller->abort();
                return;
            }
            // The signal is emitted before the answer is written, so the window has been asked to
            // come forward by the time the caller hears the answer.
            if (caller->readLine(longestLine) == activateLine) {
                emit activationRequested();
                caller->write(answerLine);
            }
            // Any complete line ends the conversation. The disconnection then frees the socket
            // through the deleteLater connection.
            caller->disconnectFromServer();
        });
    }
}

} // namespace tidwick
