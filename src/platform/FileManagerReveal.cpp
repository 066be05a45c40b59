#include "platform/FileManagerReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>

namespace tidwick {

void revealInFileManager(const QString &path, const QDBusConnection &bus,
                         std::function<bool(const QUrl &)> openFolder)
{
    const QString clean = QDir::cleanPath(path);
    const auto fallBack = [clean, openFolder = std::move(openFolder)] {
        if (openFolder)
            openFolder(QUrl::fromLocalFile(QFileInfo(clean).path()));
    };
    if (!bus.isConnected()) {
        fallBack();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(clean).toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallBack](QDBusPendingCallWatcher *done) {
        if (done->isError())
            fallBack();
        done->deleteLater();
    });
}

} // namespace tidwick
