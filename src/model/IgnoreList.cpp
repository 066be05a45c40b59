/*
 * Builds the user's ignore list from its entries and uses it to drop suggestions that lie in
 * ignored folders. The constructor turns each entry into three lookups: its text, the folders it
 * names (as meant and as really placed) and the identity of the folder. contains tests a path by
 * walking up from it through those folders, then tests its real place, then tests device and
 * inode. The filter functions apply contains to cleanup items, developer sections, installed apps
 * and large files, and an empty list returns its input unchanged.
 */
#include "model/IgnoreList.h"

#include "model/Places.h"

#include <QDir>

namespace tidwick {

namespace {

// Each value through `filter`, those it drops left out, order kept.
template <typename T, typename Filter>
QList<T> keptValues(const QList<T> &values, Filter filter)
{
    QList<T> result;
    // Reserves room for every value, since most usually survive the filter.
    result.reserve(values.size());
    for (const T &value : values)
        if (auto kept = filter(value))
            result.append(std::move(*kept));
    return result;
}

// The application's bundle as its reader found it, when it told.
std::optional<AppPart> bundlePart(const InstalledApp &app)
{
    // The first part whose url equals the application's own url counts as its bundle.
    for (const AppPart &part : app.parts)
        if (part.url == app.url)
            return part;
    return std::nullopt;
}

bool hasParentStep(const QString &path)
{
    // Only a whole ".." component counts: "/x/../y" has one, "/x/a..b" has none.
    return path.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

} // namespace

QString standardizedPath(const QString &path)
{
    // Purely lexical through QDir::cleanPath: "/a/./b/" becomes "/a/b" and "/a/../b" becomes "/b".
    return QDir::cleanPath(path);
}

QString folderAbove(const QString &path)
{
    if (path == QLatin1String("/") || !path.startsWith(QLatin1Char('/')))
        return QString();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b" gives "/a", "/a" gives "/" and "/" gives empty, which is what ends the walk in
    // covers.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString ignoreEntry(const QString &written)
{
    // "/a//b/" is kept as "/a/b", and "~/x/../y" is kept untouched; an empty entry stays empty,
    // and ignoreEntries then drops it.
    return written.startsWith(QLatin1Char('/')) ? standardizedPath(written) : written;
}

QStringList ignoreEntries(const QStringList &written)
{
    QStringList entries;
    for (const QString &entry : written)
        if (const QString kept = ignoreEntry(entry); !kept.isEmpty())
            entries.append(kept);
    return entries;
}

QString meantFolder(const QString &entry, const QString &home)
{
    if (entry.startsWith(QLatin1Char('/')))
        return entry;
    if (home.isEmpty() || entry.isEmpty())
        return QString();
    // With home "/h": "~" gives "/h", and "~/x" and "x" both give "/h/x"; "~x" has no "~/" prefix,
    // so it gives "/h/~x". A home ending in "/" gains no second slash.
    if (entry == QLatin1String("~"))
        return home;
    const QString rest = entry.startsWith(QLatin1String("~/")) ? entry.mid(2) : entry;
    return home.endsWith(QLatin1Char('/')) ? home + rest : home + QLatin1Char('/') + rest;
}

QStringList meantFolders(const QStringList &entries, const QString &home)
{
    QStringList folders;
    for (const QString &entry : entries)
        if (const QString meant = meantFolder(entry, home); !meant.isEmpty())
            folders.append(meant);
    return folders;
}

IgnoreList::IgnoreList(const QStringList &entries, const QString &home, const QHash<QString, IgnoredPlace> &places)
{
    // Each entry adds up to two folder texts and one identity; an entry missing from `places` gets
    // an empty IgnoredPlace, whose standardized empty real path is not absolute and is skipped.
    for (const QString &entry : entries) {
        if (entry.isEmpty())
            continue;
        m_paths.append(entry);
        // The text tells which folder is meant only where no ".." is left
        // for the file system to resolve.
        const QString meant = meantFolder(entry, home);
        if (!meant.isEmpty() && !hasParentStep(meant))
            m_folders.append(standardizedPath(meant));
        const IgnoredPlace place = places.value(entry);
        const QString real = standardizedPath(place.realPath);
        if (real.startsWith(QLatin1Char('/')))
            m_folders.append(real);
        if (place.identity)
            m_identities.insert(*place.identity);
    }
    // Duplicate folders are removed keeping first positions, and the set is built afterwards so it
    // holds the same texts.
    m_folders.removeDuplicates();
    m_folderSet = QSet<QString>(m_folders.cbegin(), m_folders.cend());
}

// By each folder the path lies in rather than by each ignored folder: the
// list may hold many thousands.
bool IgnoreList::covers(const QString &standardized) const
{
    // For "/a/b/c" this looks up "/a/b/c", "/a/b", "/a" and "/", as many lookups as the path is
    // deep, however long the list; a relative path gets only its own exact lookup, because
    // folderAbove gives it an empty parent.
    for (QString folder = standardized; !folder.isEmpty(); folder = folderAbove(folder))
        if (m_folderSet.contains(folder))
            return true;
    return false;
}

bool IgnoreList::contains(const QString &path, const QString &realPlace, const std::optional<FileIdentity> &identity,
                          const QList<FileIdentity> &heldBy) const
{
    // Checks cost the most toward the end: text walks first, then the real place, then identities.
    if (m_paths.isEmpty())
        return false;
    // A real place is named as the kernel knows it: already standard.
    return covers(standardizedPath(path)) || (!realPlace.isEmpty() && covers(realPlace))
           || containsObject(identity, heldBy);
}

bool IgnoreList::containsObject(const std::optional<FileIdentity> &identity, const QList<FileIdentity> &heldBy) const
{
    if (m_identities.isEmpty())
        return false;
    // A match on `identity` means the object is an ignored folder, and a match in `heldBy` means
    // it lies inside one.
    return (identity && m_identities.contains(*identity))
           || std::any_of(heldBy.cbegin(), heldBy.cend(),
                          [&](const FileIdentity &folder) { return m_identities.contains(folder); });
}

std::optional<CleanupItem> IgnoreList::filterItem(const CleanupItem &item) const
{
    if (m_paths.isEmpty())
        return item;
    // A command action is kept or dropped whole, judged only by its revealURL; without one it is
    // always kept.
    if (item.action.isCommand()) {
        if (item.revealURL && contains(*item.revealURL))
            return std::nullopt;
        return item;
    }
    QList<CleanupPart> kept;
    for (const CleanupPart &part : item.action.parts)
        if (!contains(part))
            kept.append(part);
    // If no part was dropped the original item is returned unchanged; if some were, the item gets
    // a new trash action and its bytes are recomputed, so of three parts with one ignored, the
    // bytes count only the two left.
    if (kept.size() == item.action.parts.size())
        return item;
    if (kept.isEmpty())
        return std::nullopt;
    CleanupItem filtered = item;
    filtered.action = CleanupAction::trash(kept);
    filtered.bytes = filtered.action.partsBytes();
    return filtered;
}

QList<CleanupItem> IgnoreList::filterItems(const QList<CleanupItem> &items) const
{
    return keptValues(items, [this](const CleanupItem &item) { return filterItem(item); });
}

QList<DevSection> IgnoreList::filterSections(const QList<DevSection> &sections) const
{
    QList<DevSection> result;
    for (const DevSection &section : sections) {
        DevSection filtered = section;
        // A section whose items all get filtered out is dropped.
        filtered.items = filterItems(section.items);
        if (!filtered.items.isEmpty())
            result.append(std::move(filtered));
    }
    return result;
}

std::optional<InstalledApp> IgnoreList::filterApp(const InstalledApp &app) const
{
    if (m_paths.isEmpty())
        return app;
    const std::optional<AppPart> bundle = bundlePart(app);
    // With no bundle part, only the app's url text is tested, with no real place or identity. If
    // the bundle is ignored the whole app goes; otherwise only the ignored parts go, and the app
    // stays even when none remain.
    if (bundle ? contains(*bundle) : contains(app.url))
        return std::nullopt;
    InstalledApp filtered = app;
    filtered.parts.clear();
    for (const AppPart &part : app.parts)
        if (!contains(part))
            filtered.parts.append(part);
    return filtered;
}

QList<InstalledApp> IgnoreList::filterApps(const QList<InstalledApp> &apps) const
{
    return keptValues(apps, [this](const InstalledApp &app) { return filterApp(app); });
}

QList<LargeFile> IgnoreList::filterFiles(const QList<LargeFile> &files) const
{
    if (m_paths.isEmpty())
        return files;
    // Each file is tested by its path, real place and identity, and kept only when none of them is
    // covered.
    return keptValues(files, [this](const LargeFile &file) {
        return contains(file) ? std::nullopt : std::optional<LargeFile>(file);
    });
}

} // namespace tidwick
