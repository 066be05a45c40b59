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
    result.reserve(values.size());
    for (const T &value : values)
        if (auto kept = filter(value))
            result.append(std::move(*kept));
    return result;
}

// Where the application's bundle really is, when its reader told.
QString bundleRealPlace(const InstalledApp &app)
{
    for (const AppPart &part : app.parts)
        if (part.url == app.url)
            return part.realPlace;
    return QString();
}

} // namespace

QString standardizedPath(const QString &path)
{
    return QDir::cleanPath(path);
}

IgnoreList::IgnoreList(const QStringList &entries) : IgnoreList(entries, {}) {}

IgnoreList::IgnoreList(const QStringList &entries, const QHash<QString, QString> &resolved)
{
    for (const QString &entry : entries) {
        const QString clean = standardizedPath(entry);
        if (clean.isEmpty())
            continue;
        m_paths.append(clean);
        m_folders.append(clean);
        const QString real = standardizedPath(resolved.value(clean));
        if (!real.isEmpty() && real != clean)
            m_folders.append(real);
    }
}

bool IgnoreList::covers(const QString &standardized) const
{
    return std::any_of(m_folders.cbegin(), m_folders.cend(),
                       [&](const QString &folder) { return isAtOrBelow(standardized, folder); });
}

bool IgnoreList::contains(const QString &path, const QString &realPlace) const
{
    if (m_paths.isEmpty())
        return false;
    // A real place is named as the kernel knows it: already standard.
    return covers(standardizedPath(path)) || (!realPlace.isEmpty() && covers(realPlace));
}

std::optional<CleanupItem> IgnoreList::filterItem(const CleanupItem &item) const
{
    if (m_paths.isEmpty())
        return item;
    if (item.action.isCommand()) {
        if (item.revealURL && contains(*item.revealURL))
            return std::nullopt;
        return item;
    }
    QList<CleanupPart> kept;
    for (const CleanupPart &part : item.action.parts)
        if (!contains(part))
            kept.append(part);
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
    if (contains(app.url, bundleRealPlace(app)))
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
    return keptValues(files, [this](const LargeFile &file) {
        return contains(file) ? std::nullopt : std::optional<LargeFile>(file);
    });
}

} // namespace tidwick
