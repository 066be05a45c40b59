/*
 * Chooses which sized entries count once, by place relations from placeRelations and by
 * device-inode identity, and turns cleanup items into such entries. The byte sums add only the
 * entries countedOnce keeps, saturating at the type's limit.
 */
#include "model/DistinctPaths.h"

#include "model/Bounds.h"
#include "model/Formatters.h"
#include "model/Places.h"

#include <QSet>
#include <algorithm>

namespace tidwick {

QList<bool> countedOnce(const QList<SizedPath> &entries, Sameness sameness)
{
    QList<QString> places;
    places.reserve(entries.size());
    for (const SizedPath &entry : entries)
        places.append(entry.path.isEmpty() ? QString() : placeOf(entry.path, entry.realPlace));
    const PlaceRelations relations = placeRelations(places);
    QList<bool> counted(entries.size(), true);
    QSet<FileIdentity> seenObjects;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const std::optional<FileIdentity> &identity = entries.at(i).identity;
        // Only an identity seen before marks a duplicate, so the first entry of a thing stays
        // counted.
        const bool sameObject = sameness == Sameness::placeOrObject && identity && seenObjects.contains(*identity);
        if (relations.below.at(i) || relations.repeated.at(i) || sameObject)
            counted[i] = false;
        // Recorded even when this entry was dropped, but never for a pathless entry.
        if (identity && !places.at(i).isEmpty())
            seenObjects.insert(*identity);
    }
    return counted;
}

qint64 bytesCountedOnce(const QList<SizedPath> &entries)
{
    const QList<bool> counted = countedOnce(entries);
    qint64 sum = 0;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (counted.at(i))
            sum = saturatingAdd(sum, std::max<qint64>(entries.at(i).bytes, 0));
    return sum;
}

SizedPath sizedPath(const CleanupPart &part, qint64 bytes)
{
    // The size is the caller's bytes, not part.bytes.
    return {part.url, bytes, part.identity, part.realPlace};
}

void appendSizedPaths(const CleanupItem &item, QList<SizedPath> &into)
{
    const QList<CleanupPart> &parts = item.action.isTrash() ? item.action.parts : QList<CleanupPart>();
    for (const CleanupPart &part : parts)
        into.append(sizedPath(part, part.bytes));
    // Example: bytes 100 with parts of 60 and 30 adds a pathless 10, which always counts; a
    // command item's whole size becomes this rest.
    const qint64 rest = saturatingSubtract(item.bytes, item.action.isTrash() ? item.action.partsBytes() : 0);
    if (rest > 0)
        into.append({QString(), rest});
}

QList<SizedPath> sizedPaths(const QList<CleanupItem> &items)
{
    QList<SizedPath> entries;
    for (const CleanupItem &item : items)
        appendSizedPaths(item, entries);
    return entries;
}

qint64 bytesCountedOnce(const QList<CleanupItem> &items)
{
    return bytesCountedOnce(sizedPaths(items));
}

double megabytesCountedOnce(const QList<CleanupItem> &items)
{
    return megabytes(bytesCountedOnce(items));
}

} // namespace tidwick
