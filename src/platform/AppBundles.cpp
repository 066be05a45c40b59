/*
 * Finds application bundles under root folders, reads a bundle's Contents/Info.plist, and maps a
 * path back to the .app folder around it. applicationBundlePaths walks each root and one plain
 * folder deeper through collectBundles; a bundle's identifier comes from readBundleInfo and then
 * bundleIdentifier.
 */
#include "platform/AppBundles.h"

#include "platform/FileInfo.h"
#include "platform/FolderListing.h"
#include "platform/PropertyList.h"

#include <QDir>

namespace tidwick {

namespace {

bool hasAppExtension(const QString &path)
{
    return pathExtension(path) == QLatin1String("app");
}

bool isPlainFolder(const QString &path)
{
    const auto st = lstatPath(path);
    // lstat, not stat: a link to a folder reports as a link here, so the walk never descends
    // through it.
    return st && S_ISDIR(st->st_mode) && !isPackage(path);
}

void collectBundles(const QString &root, QStringList &bundles)
{
    for (const QString &entry : folderEntries(root, HiddenEntries::skip)) {
        if (hasAppExtension(entry)) {
            bundles.append(entry);
            continue;
        }
        if (!isPlainFolder(entry))
            continue;
        for (const QString &inner : folderEntries(entry, HiddenEntries::skip, FolderReach::foundEntry))
            if (hasAppExtension(inner))
                bundles.append(inner);
    }
}

} // namespace

QVariantMap readBundleInfo(const QString &bundlePath)
{
    return readPropertyListDictionary(bundlePath + QStringLiteral("/Contents/Info.plist"))
        .value_or(QVariantMap());
}

std::optional<QString> bundleIdentifier(const QVariantMap &info)
{
    return stringValue(info, QStringLiteral("CFBundleIdentifier"));
}

QStringList applicationBundlePaths(const QStringList &roots)
{
    QStringList bundles;
    for (const QString &root : roots)
        collectBundles(root, bundles);
    // A path that cannot be examined any more stays; only a known link goes.
    bundles.removeIf([](const QString &path) { return isSymlink(path); });
    return bundles;
}

std::optional<QString> enclosingApplicationBundle(const QString &path)
{
    QString current = QDir::cleanPath(path);
    for (;;) {
        // Only ancestors are tested, never `path` itself.
        // "/Applications/Foo.app/Contents/MacOS/foo" is cut to .../MacOS, then .../Contents, then
        // "/Applications/Foo.app", which is returned; a slash at index 0 ends the search.
        const int slash = current.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return std::nullopt;
        current.truncate(slash);
        if (hasAppExtension(current))
            return current;
    }
}

} // namespace tidwick
