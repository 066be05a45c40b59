#include "model/DistinctPaths.h"

#include "model/Bounds.h"
#include "model/Formatters.h"

#include <QSet>
#include <algorithm>

namespace tidwick {

namespace {

// Whether a folder above `path` is itself among `paths`.
bool insideAnother(const QString &path, const QSet<QString> &paths)
{
    for (qsizetype slash = path.lastIndexOf(QLatin1Char('/')); slash > 0;
         slash = path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
        if (paths.contains(path.left(slash)))
            return true;
    }
    return paths.contains(QStringLiteral("/")) && path != QLatin1String("/");
}

} // namespace

QList<bool> countedOnce(const QList<SizedPath> &entries)
{
    QSet<QString> all;
    all.reserve(entries.size());
    for (const SizedPath &entry : entries)
        if (!entry.path.isEmpty())
            all.insert(entry.path);
    QList<bool> counted(entries.size(), true);
    QSet<QString> seen;
    seen.reserve(all.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &path = entries.at(i).path;
        if (path.isEmpty())
            continue;
        if (seen.contains(path) || insideAnother(path, all))
            counted[i] = false;
        else
            seen.insert(path);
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

void appendSizedPaths(const CleanupItem &item, QList<SizedPath> &into)
{
    const QList<CleanupPart> &parts = item.action.isTrash() ? item.action.parts : QList<CleanupPart>();
    for (const CleanupPart &part : parts)
        into.append({part.url, part.bytes});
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
