#include "model/IgnoreList.h"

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

} // namespace

QString standardizedPath(const QString &path)
{
    return QDir::cleanPath(path);
}

IgnoreList::IgnoreList(const QStringList &entries)
{
    for (const QString &entry : entries) {
        const QString clean = standardizedPath(entry);
        if (!clean.isEmpty())
            m_paths.append(clean);
    }
}

bool IgnoreList::contains(const QString &path) const
{
    if (m_paths.isEmpty())
        return false;
    const QString tested = standardizedPath(path);
    for (const QString &entry : m_paths) {
        if (tested == entry)
            return true;
        if (entry == QLatin1String("/")) {
            if (tested.startsWith(QLatin1Char('/')))
                return true;
        } else if (tested.size() > entry.size() && tested.startsWith(entry)
                   && tested.at(entry.size()) == QLatin1Char('/')) {
            return true;
        }
    }
    return false;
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
        if (!contains(part.url))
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
    if (contains(app.url))
        return std::nullopt;
    InstalledApp filtered = app;
    filtered.parts.clear();
    for (const AppPart &part : app.parts)
        if (!contains(part.url))
            filtered.parts.append(part);
    return filtered;
}

QList<InstalledApp> IgnoreList::filterApps(const QList<InstalledApp> &apps) const
{
    return keptValues(apps, [this](const InstalledApp &app) { return filterApp(app); });
}

} // namespace tidwick
