/*
 * Resolves bundle identifiers to installed application paths. The base class builds its batch
 * answer from single lookups; the folder locator works the other way round, scanning every bundle
 * once and answering a single lookup from that batch.
 */
#include "platform/ApplicationLocator.h"

#include "platform/AppBundles.h"

namespace tidwick {

QHash<QString, QString> ApplicationLocator::applicationPaths(const QStringList &bundleIDs) const
{
    QHash<QString, QString> paths;
    for (const QString &id : bundleIDs)
        if (const auto path = applicationPath(id))
            paths.insert(id, *path);
    return paths;
}

std::optional<QString> FolderApplicationLocator::applicationPath(const QString &bundleID) const
{
    const QHash<QString, QString> found = applicationPaths({bundleID});
    const auto it = found.constFind(bundleID);
    return it == found.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QHash<QString, QString> FolderApplicationLocator::applicationPaths(const QStringList &bundleIDs) const
{
    // Bundle identifiers do not depend on letter case; the first bundle listed wins.
    QHash<QString, QString> byIdentifier;
    for (const QString &bundle : applicationBundlePaths(m_roots)) {
        const auto identifier = bundleIdentifier(readBundleInfo(bundle));
        // Keys are lowercased and only the first bundle per key is kept: of "com.Foo.App" then
        // "com.foo.app", the first listed is the one found.
        if (identifier && !byIdentifier.contains(identifier->toLower()))
            byIdentifier.insert(identifier->toLower(), bundle);
    }
    QHash<QString, QString> paths;
    for (const QString &id : bundleIDs) {
        const auto it = byIdentifier.constFind(id.toLower());
        // An empty id is never answered; a hit is stored under the id as asked, not under its
        // lowercased form.
        if (!id.isEmpty() && it != byIdentifier.constEnd())
            paths.insert(id, *it);
    }
    return paths;
}

} // namespace tidwick
