/*
 * Turns what the folder picker hands over into standardized absolute paths and merges them into
 * the ignore list, so that no entry ends up at or below another. It also asks the file system
 * about each entry's folder to report which ones were found and which are missing. Both reports go
 * through lookedUpEntries, which resolves each entry against `home` with meantFolder and looks all
 * the resolved folders up in one batch.
 */
#include "state/IgnoreRules.h"

#include "model/IgnoreList.h"
#include "model/Places.h"
#include "platform/FolderLookup.h"

#include <QUrl>

namespace tidwick {

QString pickedFolderPath(const QString &urlOrPath)
{
    // Only text starting with "file:" is read as a URL; anything else is taken as a path. A
    // relative path, or a URL with no local file, fails the slash test below and gives an empty
    // string.
    const QString path = urlOrPath.startsWith(QLatin1String("file:")) ? QUrl(urlOrPath).toLocalFile()
                                                                        : urlOrPath;
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    return standardizedPath(path);
}

QStringList withAddedFolders(const QStringList &current, const QStringList &picked)
{
    QStringList folders = current;
    for (const QString &choice : picked) {
        const QString path = pickedFolderPath(choice);
        if (path.isEmpty())
            continue;
        // A pick already covered by a listed entry changes nothing. For example, adding /a/b while
        // /a is listed.
        if (std::any_of(folders.begin(), folders.end(),
                        [&](const QString &entry) { return isAtOrBelow(path, entry); }))
            continue;
        // Entries at or below the new folder are dropped and the new folder goes to the end. For
        // example, [/a/b, /c] plus /a gives [/c, /a]. Later picks in the same call see earlier
        // ones.
        folders.removeIf([&](const QString &entry) { return isAtOrBelow(standardizedPath(entry), path); });
        folders.append(path);
    }
    return folders;
}

namespace {

// Each entry that names a folder, with what the file system says of it.
QList<QPair<QString, FolderLook>> lookedUpEntries(const QStringList &entries, const QString &home)
{
    QStringList named;
    QStringList meant;
    for (const QString &entry : entries) {
        if (const QString folder = meantFolder(entry, home); !folder.isEmpty()) {
            named.append(entry);
            meant.append(folder);
        }
    }
    // The answers are paired with entries by index, so they must come back one per folder, in the
    // order asked.
    const QList<FolderLook> looks = lookUpFolders(meant);
    QList<QPair<QString, FolderLook>> result;
    for (qsizetype i = 0; i < named.size(); ++i)
        result.append({named.at(i), looks.at(i)});
    return result;
}

} // namespace

QHash<QString, IgnoredPlace> ignoredPlaces(const QStringList &entries, const QString &home)
{
    QHash<QString, IgnoredPlace> places;
    for (const auto &[entry, look] : lookedUpEntries(entries, home))
        if (look.answer == FolderLook::Answer::found)
            places.insert(entry, {look.realPath, look.identity});
    return places;
}

QSet<QString> missingIgnoredFolders(const QStringList &entries, const QString &home)
{
    QSet<QString> missing;
    // An entry that resolves to no folder counts as missing without a lookup, since
    // lookedUpEntries skips such entries.
    for (const QString &entry : entries)
        if (meantFolder(entry, home).isEmpty())
            missing.insert(entry);
    for (const auto &[entry, look] : lookedUpEntries(entries, home))
        if (look.answer == FolderLook::Answer::missing)
            missing.insert(entry);
    return missing;
}

} // namespace tidwick
