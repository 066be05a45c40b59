/*
 * Sends one asynchronous ShowItems call and reports through answered whether the bus returned a
 * reply or an error.
 */
#include "platform/FileManagerReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QUrl>

namespace tidwick {

void revealInFileManager(const QString &path, const QDBusConnection &bus, std::function<void(bool)> answered)
{
    if (!bus.isConnected()) {
        answered(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup ID; the path is cleaned and
    // percent-encoded, and the ID is left empty.
    call << QStringList{QUrl::fromLocalFile(QDir::cleanPath(path)).toString(QUrl::FullyEncoded)} << QString();
    // The watcher has no parent and lives until its finished handler deletes it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher *done) {
        answered(!done->isError());
        done->deleteLater();
    });
}

} // namespace tidwick
