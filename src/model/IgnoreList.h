#pragma once

#include "model/CleanupItem.h"
#include "model/InstalledApp.h"

#include <QStringList>
#include <optional>

namespace tidwick {

// Lexical standardization of an absolute path: "." and ".." removed, no
// trailing slash, links not resolved.
QString standardizedPath(const QString &path);

// The folders the user chose to keep out of every suggestion.
class IgnoreList
{
public:
    IgnoreList() = default;
    // Entries are standardized on the way in, so a stored "/a/b/" or "/a/./b"
    // still covers /a/b/c; empty entries are dropped because "" would
    // otherwise cover every path.
    explicit IgnoreList(const QStringList &entries);

    const QStringList &paths() const { return m_paths; }
    bool isEmpty() const { return m_paths.isEmpty(); }

    bool contains(const QString &path) const;
    std::optional<CleanupItem> filterItem(const CleanupItem &item) const;
    QList<CleanupItem> filterItems(const QList<CleanupItem> &items) const;
    QList<DevSection> filterSections(const QList<DevSection> &sections) const;
    std::optional<InstalledApp> filterApp(const InstalledApp &app) const;
    QList<InstalledApp> filterApps(const QList<InstalledApp> &apps) const;  // the dropped ones left out

private:
    QStringList m_paths;
};

} // namespace tidwick
