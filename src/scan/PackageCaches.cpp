#include "scan/PackageCaches.h"

#include "platform/FileInfo.h"
#include "scan/DeveloperItems.h"
#include "scan/Measure.h"

namespace tidwick {

const QList<PackageCache> &packageCacheTable()
{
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

std::optional<CleanupItem> packageItem(const QString &name, const QString &relativePath, const QString &folder,
                                       const Measurement &measured, const Environment &env)
{
    if (measured.bytes < 1)
        return std::nullopt;
    return singlePathItem(QStringLiteral("pkg:") + relativePath, name, folder, measured, Safety::regenerates,
                          usedText(measured.newest, env.now()), env.home);
}

} // namespace

std::optional<CleanupItem> makePackageItem(const QString &name, const QString &relativePath,
                                           const Environment &env, std::stop_token stop)
{
    const QString folder = env.homePath(relativePath);
    if (!exists(folder))
        return std::nullopt;
    return packageItem(name, relativePath, folder, measurePlace(folder, stop), env);
}

QList<CleanupItem> scanPackageCaches(const Environment &env, std::stop_token stop)
{
    // The caches that exist, measured in one walk.
    QList<const PackageCache *> found;
    QStringList folders;
    for (const PackageCache &cache : packageCacheTable()) {
        const QString folder = env.homePath(cache.relativePath);
        if (exists(folder)) {
            found.append(&cache);
            folders.append(folder);
        }
    }
    const QList<Measurement> measurements = measurePlaces(folders, stop);
    QList<CleanupItem> items;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const PackageCache &cache = *found.at(i);
        if (auto item = packageItem(cache.name, cache.relativePath, folders.at(i), measurements.at(i), env))
            items.append(std::move(*item));
    }
    sortBySizeDescending(items);
    return items;
}

} // namespace tidwick
