#include "platform/TrashView.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace tidwick {
namespace {

const QString trashScheme = QStringLiteral("x-scheme-handler/trash");

QStringList folderList(const QProcessEnvironment &environment, const QString &name, const QString &fallback)
{
    // An unset variable, or one holding only colons, gives no entries after SkipEmptyParts, so the
    // fallback list is used instead; "a::b" gives "a" and "b".
    const QStringList listed = environment.value(name).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return listed.isEmpty() ? fallback.split(QLatin1Char(':')) : listed;
}

QString homeFolder(const QProcessEnvironment &environment, const QString &name, const QString &underHome)
{
    const QString set = environment.value(name);
    // An unset or empty variable falls back to a folder under HOME: with HOME=/home/u and no
    // XDG_CONFIG_HOME, the result is "/home/u/.config".
    return set.isEmpty() ? environment.value(QStringLiteral("HOME")) + underHome : set;
}

// The desktop ids one group of a key file lists for the trash scheme.
QStringList idsIn(const QString &path, const QString &group)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The last group header seen, brackets and all, so it compares directly with "[Default
    // Applications]" and the like; lines before any header belong to no group and are skipped.
    QString current;
    QStringList ids;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            current = line;
            continue;
        }
        if (current != group)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Only the key is trimmed. A value of "a.desktop;b.desktop;" gives two ids, because the
        // empty part after the last semicolon is dropped. Requiring equals > 0 skips lines that
        // begin with '='.
        if (equals > 0 && line.left(equals).trimmed() == trashScheme)
            ids += line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return ids;
}

bool entryExists(const QStringList &applicationFolders, const QString &id)
{
    // Ids of entries in subfolders join the folder with a dash.
    for (const QString &folder : applicationFolders) {
        // Every dash is replaced, so "kde-org.x.desktop" is looked for both as that file and as
        // "kde/org.x.desktop".
        if (QFileInfo(QDir(folder).filePath(id)).isFile()
            || QFileInfo(QDir(folder).filePath(QString(id).replace(QLatin1Char('-'), QLatin1Char('/')))).isFile())
            return true;
    }
    return false;
}

} // namespace

void showTrashInFileManager(const QDBusConnection &bus, std::function<void(bool)> answered)
{
    if (!bus.isConnected()) {
        // Here the answer comes at once, inside this call, not later from the event loop.
        answered(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
    // The second argument is the startup id, left empty.
    call << QStringList{QStringLiteral("trash:///")} << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The watcher is the lambda's context object. The lambda runs once when the reply or error
    // arrives, then schedules the watcher's deletion; `answered` is moved into it.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher *done) {
        answered(!done->isError());
        done->deleteLater();
    });
}

HandlerFolders HandlerFolders::fromEnvironment(const QProcessEnvironment &environment)
{
    HandlerFolders folders;
    const QString configHome = homeFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/.config"));
    const QString dataHome = homeFolder(environment, QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/.local/share"));
    // The user's own folder leads each list, ahead of the system ones.
    folders.configFolders = QStringList{configHome}
                            + folderList(environment, QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
    const QStringList dataFolders = QStringList{dataHome}
                                    + folderList(environment, QStringLiteral("XDG_DATA_DIRS"),
                                                 QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString &folder : dataFolders)
        folders.applicationFolders += QDir(folder).filePath(QStringLiteral("applications"));
    return folders;
}

bool trashHandlerRegistered(const HandlerFolders &folders)
{
    QStringList lists;
    for (const QString &folder : folders.configFolders)
        lists += QDir(folder).filePath(QStringLiteral("mimeapps.list"));
    for (const QString &folder : folders.applicationFolders)
        lists += QDir(folder).filePath(QStringLiteral("mimeapps.list"));

    // Removals from every list are gathered before any candidate is judged. An id removed in any
    // mimeapps.list is therefore rejected, even when another list names it as a default.
    QSet<QString> removed;
    QStringList candidates;
    for (const QString &list : std::as_const(lists)) {
        for (const QString &id : idsIn(list, QStringLiteral("[Removed Associations]")))
            removed.insert(id);
        candidates += idsIn(list, QStringLiteral("[Default Applications]"));
        candidates += idsIn(list, QStringLiteral("[Added Associations]"));
    }
    for (const QString &folder : folders.applicationFolders)
        candidates += idsIn(QDir(folder).filePath(QStringLiteral("mimeinfo.cache")), QStringLiteral("[MIME Cache]"));
    // The first candidate that is not removed and whose desktop file exists in any applications
    // folder answers true; a duplicate candidate is only checked again.
    for (const QString &id : std::as_const(candidates)) {
        if (!removed.contains(id) && entryExists(folders.applicationFolders, id))
            return true;
    }
    return false;
}

} // namespace tidwick
