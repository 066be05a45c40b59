#pragma once

#include "model/CleanupItem.h"
#include "model/InstalledApp.h"
#include "model/LargeFile.h"

#include <QHash>
#include <QStringList>
#include <optional>

namespace tidwick {

// Lexical standardization of an absolute path: "." and ".." removed, no
// trailing slash, links not resolved.
QString standardizedPath(const QString &path);

// The folders the user chose to keep out of every suggestion. They hold by
// where a thing really is: a path is covered when it, as written or where it
// really is (its folder with links resolved, plus its name), lies at or
// below an ignored folder, as written or where that folder really is.
class IgnoreList
{
public:
    IgnoreList() = default;
    // Entries are standardized on the way in, so a stored "/a/b/" or "/a/./b"
    // still covers /a/b/c; empty entries are dropped because "" would
    // otherwise cover every path.
    explicit IgnoreList(const QStringList &entries);
    // `resolved` gives the folder an entry really is, links resolved, for
    // the entries that lead elsewhere: an ignored link covers its target.
    IgnoreList(const QStringList &entries, const QHash<QString, QString> &resolved);

    const QStringList &paths() const { return m_paths; }
    bool isEmpty() const { return m_paths.isEmpty(); }

    bool contains(const QString &path, const QString &realPlace = QString()) const;
    bool contains(const CleanupPart &part) const { return contains(part.url, part.realPlace); }
    bool contains(const AppPart &part) const { return contains(part.url, part.realPlace); }
    bool contains(const LargeFile &file) const { return contains(file.url, file.realPlace); }

    std::optional<CleanupItem> filterItem(const CleanupItem &item) const;
    QList<CleanupItem> filterItems(const QList<CleanupItem> &items) const;
    QList<DevSection> filterSections(const QList<DevSection> &sections) const;
    std::optional<InstalledApp> filterApp(const InstalledApp &app) const;
    QList<InstalledApp> filterApps(const QList<InstalledApp> &apps) const;  // the dropped ones left out
    QList<LargeFile> filterFiles(const QList<LargeFile> &files) const;

private:
    bool covers(const QString &standardized) const;

    QStringList m_paths;
    QStringList m_folders;  // every entry as written and, where it leads elsewhere, as it really is
};

} // namespace tidwick
