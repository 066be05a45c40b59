/*
 * Builds three items: app caches, browser caches and old log files. App caches are the entries of
 * ~/Library/Caches minus system names, the shared skip list, running apps and this app's own.
 * Browser caches come from a fixed table, skipping browsers whose bundle ID is running. Old logs
 * are files under ~/Library/Logs last modified over 30 days before env.now(). Each item drops
 * zero-byte parts and is packaged by trashItem. scanCrumbs keeps only items of at least one byte,
 * always in the order caches, browsers, logs.
 */
#include "scan/CrumbsScanner.h"

#include "platform/FileInfo.h"
#include "platform/FolderListing.h"
#include "scan/Measure.h"
#include "scan/PlaceParts.h"
#include "scan/TrashItems.h"


namespace tidwick {

namespace {

// 30 days of 86,400 seconds each is 2,592,000.
constexpr qint64 oldLogAgeSeconds = 2'592'000;  // 30 days

// The paths that measured at least one byte, in order.
QList<CleanupPart> nonEmptyParts(const QStringList &paths, const QList<Measurement> &measured)
{
    QList<CleanupPart> parts;
    // Relies on `measured` holding one result per path at the same index.
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (measured.at(i).bytes >= 1)
            parts.append({paths.at(i), measured.at(i).bytes, measured.at(i).identity});
    return parts;
}

struct BrowserCache {
    // The bundle ID is matched against the running applications' IDs; the folder is joined to
    // ~/Library.
    const char *folder;  // under ~/Library
    const char *bundleID;
};

// Two rows share one bundle ID, so while that browser runs both of its folders are skipped.
constexpr BrowserCache browserCacheFolders[] = {
    {"Caches/com.apple.Safari", "com.apple.Safari"},
    {"Caches/Google/Chrome", "com.google.Chrome"},
    {"Caches/BraveSoftware/Brave-Browser", "com.brave.Browser"},
    {"Caches/Firefox", "org.mozilla.firefox"},
    {"Caches/Mozilla/Firefox", "org.mozilla.firefox"},
    {"Caches/Microsoft Edge", "com.microsoft.edgemac"},
    {"Caches/com.operasoftware.Opera", "com.operasoftware.Opera"},
    {"Caches/company.thebrowser.Browser", "company.thebrowser.Browser"},
    {"Caches/com.vivaldi.Vivaldi", "com.vivaldi.Vivaldi"},
};

// Only the running check uses the name with ".ShipIt" (7 characters) chopped, so "x.y.ShipIt" is
// left alone while "x.y" runs. The other checks use the full name, and the own-ID test is a prefix
// match.
bool isAppCache(const QString &name, const QSet<QString> &running, const QString &ownID)
{
    QString base = name;
    if (base.endsWith(QLatin1String(".ShipIt")))
        base.chop(7);
    return !name.startsWith(QLatin1String("com.apple.")) && !librarySkipNames().contains(name)
           && !running.contains(base) && !name.startsWith(ownID);
}

std::optional<CleanupItem> appCaches(const Environment &env, const QSet<QString> &running,
                                     std::stop_token stop)
{
    // Without a bundle ID of its own, names starting with "Tidwick" are treated as this app's.
    const QString ownID = env.ownBundleId.isEmpty() ? QStringLiteral("Tidwick") : env.ownBundleId;
    const QString folder = env.homePath(QStringLiteral("Library/Caches"));
    QStringList taken;
    for (const QString &path : folderEntries(folder, HiddenEntries::skip))
        if (isAppCache(fileName(path), running, ownID))
            taken.append(path);
    // An empty list, whether from no entries, all-zero sizes or a requested stop, yields no item.
    QList<CleanupPart> parts = measuredParts(taken, stop);
    if (parts.isEmpty())
        return std::nullopt;
    const ItemDescription description{
        QStringLiteral("caches"), QStringLiteral("App caches"), Safety::safe,
        QStringLiteral("Temporary files apps keep so things load faster. Apps quietly rebuild whatever they need, "
                       "so clearing these is harmless. The first launch afterwards may be a touch slower. Caches "
                       "of apps that are open right now are left alone.")};
    // The count is taken before the parts are moved into trashItem.
    const qsizetype count = parts.size();
    // Caches whose names cannot become paths are never parts, so they are not in its size either.
    return trashItem(description, std::move(parts),
                     countedLocation(QStringLiteral("~/Library/Caches"), count, QStringLiteral("app"),
                                     QStringLiteral("apps")),
                     folder);
}

// The parts of each browser's cache that measured at least one byte, and
// the caches they came from, in table order.
struct BrowserParts {
    QList<CleanupPart> parts;
    QStringList places;
};

// Each measured part carries the index of the place it came from. The set records which places
// gave any part, and the second loop lists those places in input order, each once.
BrowserParts browserParts(const QStringList &places, std::stop_token stop)
{
    BrowserParts found;
    QSet<qsizetype> used;
    for (MeasuredPlacePart &measured : measurePlaceParts(places, stop)) {
        found.parts.append(std::move(measured.part));
        used.insert(measured.place);
    }
    for (qsizetype i = 0; i < places.size(); ++i)
        if (used.contains(i))
            found.places.append(places.at(i));
    return found;
}

std::optional<CleanupItem> browserCaches(const Environment &env, const QSet<QString> &running,
                                         std::stop_token stop)
{
    QStringList folders;
    // Indexes in the measured results refer to this filtered list, not to the table.
    for (const BrowserCache &row : browserCacheFolders) {
        if (running.contains(QLatin1String(row.bundleID)))
            continue;
        folders.append(env.homePath(QStringLiteral("Library/") + QLatin1String(row.folder)));
    }
    BrowserParts found = browserParts(folders, stop);
    if (found.parts.isEmpty())
        return std::nullopt;
    QStringList shown;
    for (const QString &place : std::as_const(found.places))
        shown.append(abbreviatedPath(place, env.home));
    const ItemDescription description{
        QStringLiteral("browsers"), QStringLiteral("Browser caches"), Safety::safe,
        QStringLiteral("Saved copies of images and pages from sites you\u2019ve visited. Bookmarks, passwords and "
                       "history are not touched. Browsers that are open are left alone.")};
    // At least one place is listed whenever parts exist, because each part records its place, so
    // first() is always valid here.
    return trashItem(description, std::move(found.parts), shown.join(locationSeparator), found.places.first());
}

std::optional<CleanupItem> oldLogs(const Environment &env)
{
    // Only dates strictly earlier than this cut-off pass the test below.
    const QDateTime cutOff = env.now().addSecs(-oldLogAgeSeconds);
    const QString folder = env.homePath(QStringLiteral("Library/Logs"));
    // No stop token reaches collectFiles here, so the log walk runs to its end even after
    // cancellation.
    QList<CleanupPart> parts = collectFiles(folder, [&](const QDateTime &date) { return date < cutOff; });
    if (parts.isEmpty())
        return std::nullopt;
    const ItemDescription description{
        QStringLiteral("logs"), QStringLiteral("Old log files"), Safety::safe,
        QStringLiteral("Notes apps and macOS write while running, mostly useful for troubleshooting, plus old "
                       "crash reports. Only logs older than 30 days are included.")};
    const qsizetype count = parts.size();
    return trashItem(description, std::move(parts),
                     countedLocation(QStringLiteral("~/Library/Logs"), count, QStringLiteral("file"),
                                     QStringLiteral("files")),
                     folder);
}

void appendIfWorthIt(QList<CleanupItem> &items, std::optional<CleanupItem> item)
{
    // Absent items and items of zero bytes are both dropped.
    if (item && item->bytes >= 1)
        items.append(std::move(*item));
}

} // namespace

const QSet<QString> &librarySkipNames()
{
    // A function-local static is built once, on first use, and C++ makes that first initialisation
    // thread-safe.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char *name :
             {"Google", "BraveSoftware", "Firefox", "Mozilla", "Microsoft Edge", "com.operasoftware.Opera",
              "company.thebrowser.Browser", "com.vivaldi.Vivaldi", "Homebrew", "CocoaPods", "pip", "Yarn",
              "pnpm", "go-build", "org.swift.swiftpm", "ms-playwright", "node-gyp", "deno", "electron",
              "electron-builder", "CloudKit", "FamilyCircle", "familycircled", "GeoServices", "PassKit",
              "Animoji", "ARFileCache", "Metadata", "SiriTTS", "SpeechModels", "TemporaryItems"})
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return names;
}

QList<CleanupPart> measuredParts(const QStringList &paths, std::stop_token stop)
{
    // Checked before measuring; once a stop is requested, no path is measured and the result is
    // empty.
    return stop.stop_requested() ? QList<CleanupPart>() : nonEmptyParts(paths, measureItems(paths, stop));
}

QList<CleanupItem> scanCrumbs(const Environment &env, const QSet<QString> &runningBundleIDs,
                              std::stop_token stop)
{
    QList<CleanupItem> items;
    appendIfWorthIt(items, appCaches(env, runningBundleIDs, stop));
    appendIfWorthIt(items, browserCaches(env, runningBundleIDs, stop));
    appendIfWorthIt(items, oldLogs(env));
    return items;
}

} // namespace tidwick
