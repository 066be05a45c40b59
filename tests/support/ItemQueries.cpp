/*
 * Turns scanner items into plain strings or lookups that tests can compare directly.
 */
#include "support/ItemQueries.h"

namespace tidwick::testing {

QStringList itemIds(const QList<CleanupItem> &items)
{
    QStringList ids;
    for (const CleanupItem &item : items)
        ids.append(item.id);
    return ids;
}

const CleanupItem *findItem(const QList<CleanupItem> &items, const QString &id)
{
    // Returns the first match as a pointer into `items`, usable only while that list lives
    // unchanged; nullptr when no id matches.
    for (const CleanupItem &item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

QStringList partPaths(const CleanupItem &item)
{
    QStringList paths;
    for (const CleanupPart &part : item.action.parts)
        paths.append(part.url);
    return paths;
}

QStringList sortedPartNames(const CleanupItem *item)
{
    QStringList names;
    // A path with no slash gives lastIndexOf -1, so mid(0) keeps it whole; a null item yields an
    // empty list.
    if (item)
        for (const QString &path : partPaths(*item))
            names.append(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    names.sort();
    return names;
}

} // namespace tidwick::testing
