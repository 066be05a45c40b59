/*
 * Finds the download caches of known package managers below the home folder and turns each one
 * that holds something into a trash item. Every table folder is measured in one shared walk
 * through measurePlaceParts. Each measured part is grouped by the index of the folder it was found
 * in. Groups with no parts give no item; the others become items sized by the sum of their parts.
 */
#include "scan/PackageCaches.h"

#include "platform/FileInfo.h"
#include "scan/DeveloperItems.h"
#include "scan/Measure.h"
#include "scan/PlaceParts.h"

namespace tidwick {

const QList<PackageCache> &packageCacheTable()
{
    // Order matters: scanPackageCaches pairs entry i with folder i and measured cache i by index.
    static const QList<PackageCache> table{
        {QStringLiteral("npm"), QStringLiteral(".npm/_cacache")},
        {QStringLiteral("Yarn"), QStringLiteral("Library/Caches/Yarn")},
        {QStringLiteral("pnpm"), QStringLiteral("Library/pnpm/store")},
        {QStringLiteral("pnpm"), QStringLiteral("Library/Caches/pnpm")},
        {QStringLiteral("Bun"), QStringLiteral(".bun/install/cache")},
        {QStringLiteral("Homebrew"), QStringLiteral("Library/Caches/Homebrew")},
        {QStringLiteral("CocoaPods"), QStringLiteral("Library/Caches/CocoaPods")},
        {QStringLiteral("pip"), QStringLiteral("Library/Caches/pip")},
        {QStringLiteral("Swift Package Manager"), QStringLiteral("Library/Caches/org.swift.swiftpm")},
        {QStringLiteral("Go build cache"), QStringLiteral("Library/Caches/go-build")},
        {QStringLiteral("Gradle"), QStringLiteral(".gradle/caches")},
        {QStringLiteral("Cargo"), QStringLiteral(".cargo/registry/cache")},
        {QStringLiteral("Maven"), QStringLiteral(".m2/repository")},
        {QStringLiteral("Playwright browsers"), QStringLiteral("Library/Caches/ms-playwright")},
    };
    return table;
}

namespace {

// One cache's parts that measured at least one byte, and their newest date.
struct MeasuredCache {
    QList<CleanupPart> parts;
    std::optional<QDateTime> newest;
};

// The caches' parts (see measurePlaceParts), all measured in one walk.
QList<MeasuredCache> measureCaches(const QStringList &folders, std::stop_token stop)
{
    // One slot per folder, so a folder that yields no parts keeps an empty slot and stays aligned
    // with its index.
    QList<MeasuredCache> caches(folders.size());
    for (MeasuredPlacePart &found : measurePlaceParts(folders, stop)) {
        // found.place is the index of the folder in `folders` that the part was found below.
        MeasuredCache &cache = caches[found.place];
        cache.parts.append(std::move(found.part));
        // A part without a date leaves the cache's newest date as it is.
        if (found.newest && (!cache.newest || *found.newest > *cache.newest))
            cache.newest = found.newest;
    }
    return caches;
}

std::optional<CleanupItem> packageItem(const QString &name, const QString &relativePath, const QString &folder,
                                       MeasuredCache cache, const Environment &env)
{
    // No part measured a byte, so the folder is missing or empty and gets no item.
    if (cache.parts.isEmpty())
        return std::nullopt;
    // Only the date is passed in; the size is taken from the parts once the action is set.
    const Measurement whole{0, cache.newest};
    // The identifier carries the relative path, so the two "pnpm" entries stay distinct.
    CleanupItem item = singlePathItem(QStringLiteral("pkg:") + relativePath, name, folder, whole,
                                      Safety::regenerates, usedText(cache.newest, env.now()), env.home);
    // The item trashes the measured parts, and its size is their total rather than the zero in
    // `whole`.
    item.action = CleanupAction::trash(std::move(cache.parts));
    item.bytes = item.action.partsBytes();
    return item;
}

} // namespace

std::optional<CleanupItem> makePackageItem(const QString &name, const QString &relativePath,
                                           const Environment &env, std::stop_token stop)
{
    const QString folder = env.homePath(relativePath);
    // A single folder gives a one-element list, so constFirst always has an element.
    return packageItem(name, relativePath, folder, measureCaches({folder}, stop).constFirst(), env);
}

QList<CleanupItem> scanPackageCaches(const Environment &env, std::stop_token stop)
{
    QStringList folders;
    for (const PackageCache &cache : packageCacheTable())
        folders.append(env.homePath(cache.relativePath));
    const QList<MeasuredCache> caches = measureCaches(folders, stop);
    QList<CleanupItem> items;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const PackageCache &cache = packageCacheTable().at(i);
        if (auto item = packageItem(cache.name, cache.relativePath, folders.at(i), caches.at(i), env))
            items.append(std::move(*item));
    }
    // Items are put largest first.
    sortBySizeDescending(items);
    return items;
}

} // namespace tidwick
