#pragma once

#include "model/CleanupItem.h"
#include "model/InstalledApp.h"
#include "model/LargeFile.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

namespace tidwick {

// Lexical standardization of an absolute path: "." and ".." removed, no
// trailing slash, links not resolved.
QString standardizedPath(const QString &path);

// The folder that holds a standardized absolute path; empty for the root
// and for a path that isn't absolute.
QString folderAbove(const QString &path);

// An ignore-list entry as it is kept: an absolute path standardized; any
// other (only a hand-edited settings file holds one) exactly as written, so
// that its ".." is left to the file system. Empty when it names nothing.
QString ignoreEntry(const QString &written);
// ignoreEntry of each, empty ones left out.
QStringList ignoreEntries(const QStringList &written);

// The folder an entry names as its writer meant it: an absolute path as it
// is; "~" the home folder; "~/x" and a relative "x" from the home folder.
// A ".." stays in it: only the file system can tell where it leads (after
// a link it is not the folder the text suggests). Empty without a home for
// an entry that needs one.
QString meantFolder(const QString &entry, const QString &home);

// meantFolder of each entry, those that name none left out.
QStringList meantFolders(const QStringList &entries, const QString &home);

// What the file system said of an ignored folder: where it really is and
// which folder it is (links followed), for a folder that answered.
struct IgnoredPlace {
    QString realPath;
    std::optional<FileIdentity> identity = std::nullopt;

    bool operator==(const IgnoredPlace &) const = default;
};

// The folders the user chose to keep out of every suggestion. They hold by
// where a thing really is: a path is covered when it, as written or where it
// really is (its folder with links resolved, plus its name), lies at or
// below an ignored folder, as written or where that folder really is; and
// when it, or a folder it lies in, is the same folder (device and inode) as
// an ignored one, whatever bind mount or link leads there.
class IgnoreList
{
public:
    IgnoreList() = default;
    // Entries are kept as they are given (ignoreEntries standardizes them
    // for keeping); each covers by its text standardized, so "/a/b/" or
    // "/a/./b" still covers /a/b/c, unless a ".." in it is left to the file
    // system. Empty entries are dropped because "" would otherwise cover
    // every path. `home` places the entries that are not absolute; `places`
    // gives, by entry, what the file system said of it.
    explicit IgnoreList(const QStringList &entries, const QString &home = QString(),
                        const QHash<QString, IgnoredPlace> &places = {});

    const QStringList &paths() const { return m_paths; }
    // The folders the entries name, as text: each as meant (when its text
    // tells) and where it really is. A walk skips them by path.
    const QStringList &folders() const { return m_folders; }
    bool isEmpty() const { return m_paths.isEmpty(); }

    // `identity` is the path's own (not followed); `heldBy` the folders it
    // lies in, up to the root.
    bool contains(const QString &path, const QString &realPlace = QString(),
                  const std::optional<FileIdentity> &identity = std::nullopt,
                  const QList<FileIdentity> &heldBy = {}) const;
    // Whether the object `identity`, lying in the folders `heldBy`, is an
    // ignored folder or lies inside one, by device and inode alone.
    bool containsObject(const std::optional<FileIdentity> &identity, const QList<FileIdentity> &heldBy) const;
    bool contains(const CleanupPart &part) const
    {
        return contains(part.url, part.realPlace, part.identity, part.heldBy);
    }
    bool contains(const AppPart &part) const { return contains(part.url, part.realPlace, part.identity, part.heldBy); }
    bool contains(const LargeFile &file) const { return contains(file.url, file.realPlace, file.identity, file.heldBy); }

    std::optional<CleanupItem> filterItem(const CleanupItem &item) const;
    QList<CleanupItem> filterItems(const QList<CleanupItem> &items) const;
    QList<DevSection> filterSections(const QList<DevSection> &sections) const;
    std::optional<InstalledApp> filterApp(const InstalledApp &app) const;
    QList<InstalledApp> filterApps(const QList<InstalledApp> &apps) const;  // the dropped ones left out
    QList<LargeFile> filterFiles(const QList<LargeFile> &files) const;

private:
    bool covers(const QString &standardized) const;

    QStringList m_paths;
    QStringList m_folders;  // every entry as meant and, where it leads elsewhere, as it really is
    QSet<QString> m_folderSet;  // the same, to look each folder above a path up
    QSet<FileIdentity> m_identities;  // the ignored folders that answered
};

} // namespace tidwick
