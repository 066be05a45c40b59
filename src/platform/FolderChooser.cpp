/*
 * Asks the desktop portal's FileChooser for folders in three asynchronous steps on one
 * self-deleting PortalRequest. First it reads the interface's version property, then sends
 * OpenFile with the directory option, then waits for the Response signal on the request object.
 * Any bus error, or a version below 3, hands control to noPortal instead of answer. m_answered
 * lets at most one of the two callbacks run. Each path that sets it also drops the signal
 * connection and schedules deletion.
 */
#include "platform/FolderChooser.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QObject>
#include <QUuid>
#include <QVariantMap>

namespace tidwick {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString chooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
// The first version that honours "directory".
constexpr uint folderVersion = 3;

// One OpenFile request from the version check to its Response. It deletes
// itself once the answer, or the lack of a portal, is handed on.
class PortalRequest final : public QObject
{
    Q_OBJECT
public:
    // Copies the bus connection and takes over both callbacks; nothing is sent until start.
    PortalRequest(const QDBusConnection &bus, FolderChoice choice, FolderAnswer answer,
                  std::function<void()> noPortal)
        : m_bus(bus), m_choice(std::move(choice)), m_answer(std::move(answer)), m_noPortal(std::move(noPortal))
    {
    }

    void start()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(portalService, portalPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << chooserInterface << QStringLiteral("version");
        whenAnswered(m_bus.asyncCall(get), [this](QDBusPendingCallWatcher *call) {
            const QDBusPendingReply<QDBusVariant> reply = *call;
            // A failed property read means no portal answered, and an older version would ignore
            // the directory option, so both give up.
            if (reply.isError() || reply.value().variant().toUInt() < folderVersion)
                return giveUp();
            openFile();
        });
    }

public slots:
    void response(uint code, const QVariantMap &results)
    {
        // A second Response, or one after giveUp, is ignored, so answer runs at most once.
        if (m_answered)
            return;
        m_answered = true;
        stopListening();
        // 0 is a choice; 1 a cancel; 2 the dialog ended some other way.
        if (code == 0)
            m_answer(results.value(QStringLiteral("uris")).toStringList());
        else
            m_answer(std::nullopt);
        deleteLater();
    }

private:
    template <typename Handler>
    void whenAnswered(const QDBusPendingCall &pending, Handler handler)
    {
        // The watcher is a child of the request, so it goes with it; it is also deleted after its
        // one answer.
        auto *watcher = new QDBusPendingCallWatcher(pending, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [handler](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            handler(call);
        });
    }

    // The request object is named after our bus name and the token, so it
    // is listened to before the call: a quick answer cannot be missed.
    void openFile()
    {
        // A fresh token for each request keeps the request paths of two choosers apart.
        const QString token = QStringLiteral("tidwick_") + QUuid::createUuid().toString(QUuid::Id128);
        // The expected path uses the unique bus name without its ':' and with dots as underscores:
        // ":1.42" becomes "1_42".
        QString sender = m_bus.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        listen(portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

        // current_folder is sent as a byte array with a trailing NUL, the file-system spelling of
        // the path.
        QByteArray start = QFile::encodeName(m_choice.startFolder);
        start.append('\0');
        const QVariantMap options = {
            {QStringLiteral("handle_token"), token},
            {QStringLiteral("accept_label"), m_choice.acceptLabel},
            {QStringLiteral("modal"), true},
            {QStringLiteral("multiple"), true},
            {QStringLiteral("directory"), true},
            {QStringLiteral("current_folder"), start},
        };
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, chooserInterface,
                                                           QStringLiteral("OpenFile"));
        call << QString() << m_choice.message << options;
        whenAnswered(m_bus.asyncCall(call), [this](QDBusPendingCallWatcher *done) {
            const QDBusPendingReply<QDBusObjectPath> reply = *done;
            if (reply.isError())
                return giveUp();
            // A portal that names the request otherwise answers there.
            if (const QString path = reply.value().path(); path != m_listening && !m_answered) {
                stopListening();
                listen(path);
            }
        });
    }

    void listen(const QString &path)
    {
        m_listening = path;
        // The connect is string-based because the slot receives the signal's D-Bus arguments, a
        // uint and a map.
        m_bus.connect(portalService, path, requestInterface, QStringLiteral("Response"), this,
                      SLOT(response(uint, QVariantMap)));
    }

    void stopListening()
    {
        // Disconnects only when something is connected, and clears the path so that a later call
        // does nothing.
        if (!m_listening.isEmpty())
            m_bus.disconnect(portalService, m_listening, requestInterface, QStringLiteral("Response"), this,
                             SLOT(response(uint, QVariantMap)));
        m_listening.clear();
    }

    void giveUp()
    {
        if (m_answered)
            return;
        m_answered = true;
        stopListening();
        // noPortal runs instead of answer; deleteLater keeps this object alive until the current
        // event is done.
        m_noPortal();
        deleteLater();
    }

    QDBusConnection m_bus;
    FolderChoice m_choice;
    FolderAnswer m_answer;
    std::function<void()> m_noPortal;
    QString m_listening;
    bool m_answered = false;
};

} // namespace

void chooseFoldersThroughPortal(const QDBusConnection &bus, const FolderChoice &choice, FolderAnswer answer,
                                std::function<void()> noPortal)
{
    // Without a connection no portal can answer, so noPortal runs at once, before this returns.
    if (!bus.isConnected()) {
        noPortal();
        return;
    }
    (new PortalRequest(bus, choice, std::move(answer), std::move(noPortal)))->start();
}

} // namespace tidwick

#include "FolderChooser.moc"
