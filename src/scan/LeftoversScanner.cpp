/*
 * Finds what removed applications left under ~/Library and turns it into review items.
 * gatherGroups lists each known place, takes an identifier from every entry name and keeps it only
 * when it looks like a bundle identifier of no installed vendor, grouping the paths per
 * identifier. measuredGroups then sizes every path in one walk and drops groups under the floor.
 * installedElsewhere removes identifiers whose application still exists somewhere else, and each
 * remaining group becomes one item, largest first.
 */
#include "scan/LeftoversScanner.h"

#include "model/Formatters.h"
#include "platform/ApplicationLocator.h"
#include "platform/FileInfo.h"
#include "platform/FolderListing.h"
#include "scan/CrumbsScanner.h"
#include "scan/Measure.h"
#include "scan/TextRules.h"
#include "scan/TrashItems.h"

#include <QHash>
#include <array>

namespace tidwick {

namespace {

// Compared with >=, so a group of exactly 1,000,000 bytes is reported.
constexpr qint64 leftoverFloorBytes = 1'000'000;

struct LeftoverPlace {
    const char *folder;  // under ~/Library
    const char *suffix;  // "" when the entry is named after the identifier alone
    // Such a place is listed only when the caller says full disk access is granted.
    bool needsFullDiskAccess = false;
};

// Caches and HTTPStorages appear twice, once for bare identifiers and once with a suffix;
// candidateIdentifier keeps the two readings of one listing from claiming the same entry.
constexpr std::array<LeftoverPlace, 12> leftoverPlaces{{
    {"Application Support", ""},
    {"Caches", ""},
    {"Caches", ".ShipIt"},
    {"Preferences", ".plist"},
    {"Saved Application State", ".savedState"},
    {"HTTPStorages", ""},
    {"HTTPStorages", ".binarycookies"},
    {"WebKit", ""},
    {"Logs", ""},
    {"Cookies", ".binarycookies"},
    {"Application Scripts", ""},
    {"Containers", "", true},
}};

// Matched against lower-cased pieces in appNameFromBundleID, so case does not matter.
const QSet<QString> &fillerWords()
{
    static const QSet<QString> words{QStringLiteral("mac"),     QStringLiteral("macos"),
                                     QStringLiteral("osx"),     QStringLiteral("desktop"),
                                     QStringLiteral("app"),     QStringLiteral("client"),
                                     QStringLiteral("browser"), QStringLiteral("xos"),
                                     QStringLiteral("macgap"),  QStringLiteral("application")};
    return words;
}

// Found paths grouped per identifier, groups in the order first found.
struct Groups {
    QStringList identifiers;
    QHash<QString, QStringList> paths;

    // Only the first path of an identifier records it in `identifiers`, so that list has no
    // duplicates and keeps the order of discovery.
    void add(const QString &identifier, const QString &path)
    {
        auto it = paths.find(identifier);
        if (it == paths.end()) {
            identifiers.append(identifier);
            paths.insert(identifier, {path});
        } else {
            it->append(path);
        }
    }
};

// The lower-cased first two pieces joined by a dot; fewer than two pieces give an empty string.
QString vendorPrefix(const QString &identifier)
{
    const QStringList pieces = dottedPieces(identifier.toLower());
    return pieces.size() < 2 ? QString() : pieces.at(0) + QLatin1Char('.') + pieces.at(1);
}

QSet<QString> installedVendorPrefixes(const QSet<QString> &installedBundleIDs)
{
    QSet<QString> prefixes;
    for (const QString &id : installedBundleIDs)
        if (const QString prefix = vendorPrefix(id); !prefix.isEmpty())
            prefixes.insert(prefix);
    return prefixes;
}

// The identifier an entry of a place stands for, if it is a leftover candidate at all.
std::optional<QString> candidateIdentifier(const QString &name, const QString &suffix)
{
    // With a suffix the entry must end with it, and the identifier is what precedes it:
    // "com.foo.bar.plist" gives "com.foo.bar".
    if (!suffix.isEmpty()) {
        if (!name.endsWith(suffix))
            return std::nullopt;
        return name.chopped(suffix.size());
    }
    // Without a suffix, names carrying another place's suffix are refused, so "com.foo.bar.ShipIt"
    // in Caches is taken only by the ".ShipIt" place and never twice.
    if (name.contains(QLatin1String(".plist")) || name.endsWith(QLatin1String(".ShipIt"))
        || name.endsWith(QLatin1String(".binarycookies")))
        return std::nullopt;
    return name;
}

struct Rules {
    QSet<QString> installedPrefixes;
    QString ownID;
};

bool isLeftoverCandidate(const QString &name, const QString &candidate, const Rules &rules)
{
    if (!isBundleIDLike(candidate) || candidate.toLower().startsWith(QLatin1String("com.apple."))
        || candidate == rules.ownID || librarySkipNames().contains(name))
        return false;
    // A candidate survives unless its vendor prefix is that of an installed application.
    const QString prefix = vendorPrefix(candidate);
    return prefix.isEmpty() || !rules.installedPrefixes.contains(prefix);
}

Groups gatherGroups(const Environment &env, const Rules &rules, bool hasFullDiskAccess)
{
    Groups groups;
    for (const LeftoverPlace &place : leftoverPlaces) {
        if (place.needsFullDiskAccess && !hasFullDiskAccess)
            continue;
        const QString folder = env.homePath(QStringLiteral("Library/") + QLatin1String(place.folder));
        const QString suffix = QLatin1String(place.suffix);
        // An unreadable folder lists as empty; hidden entries are skipped.
        for (const QString &name : listFolder(folder, HiddenEntries::skip).value_or(QStringList())) {
            const auto candidate = candidateIdentifier(name, suffix);
            if (candidate && isLeftoverCandidate(name, *candidate, rules))
                groups.add(*candidate, folder + QLatin1Char('/') + name);
        }
    }
    return groups;
}

QString leftoverLocation(const QList<CleanupPart> &parts, const QString &home)
{
    // `parts` is never empty here: a group reaches this point only with at least 1,000,000 bytes,
    // which takes at least one part. Three parts give the first path followed by "+2 more".
    const QString first = abbreviatedPath(parts.first().url, home);
    if (parts.size() == 1)
        return first;
    return first + locationSeparator + QLatin1Char('+') + QString::number(parts.size() - 1)
           + QStringLiteral(" more");
}

CleanupItem leftoverItem(const Environment &env, const QString &identifier, QList<CleanupPart> parts,
                         const std::optional<QDateTime> &newest)
{
    const QString name = appNameFromBundleID(identifier);
    const ItemDescription description{
        QStringLiteral("leftover:") + identifier, name + QStringLiteral(" (app was removed)"), Safety::review,
        QStringLiteral("Settings and data left behind by ") + name + QStringLiteral(" (") + identifier
            + QStringLiteral("), which is no longer installed.")
            + (newest ? lastChangedText(*newest, env.now()) : QString())
            + QStringLiteral(" If you might reinstall it someday, you may want to keep these.")};
    const QString location = leftoverLocation(parts, env.home);
    // Read before `parts` is moved into trashItem.
    const QString first = parts.first().url;
    return trashItem(description, std::move(parts), location, first);
}

struct MeasuredGroup {
    QString identifier;
    QList<CleanupPart> parts;
    std::optional<QDateTime> newest;
};

// The groups' parts measured, all in one walk; a group below the floor is
// left out, and a cancelled walk gives none.
QList<MeasuredGroup> measuredGroups(const Groups &groups, std::stop_token stop)
{
    // Paths are flattened in group order so the measurements come back in that same order; the
    // loop below walks them with one iterator.
    QStringList paths;
    for (const QString &identifier : groups.identifiers)
        paths += groups.paths.value(identifier);
    // A cancelled walk yields partial sizes, so nothing is reported rather than undercounted
    // groups.
    if (stop.stop_requested())
        return {};
    const QList<Measurement> measurements = measureItems(paths, stop);
    if (stop.stop_requested())
        return {};
    QList<MeasuredGroup> measured;
    auto next = measurements.cbegin();
    for (const QString &identifier : groups.identifiers) {
        MeasuredGroup group{identifier, {}, std::nullopt};
        qint64 total = 0;
        for (const QString &path : groups.paths.value(identifier)) {
            const Measurement &part = *next++;
            // A mount point is neither counted nor kept as a part.
            if (part.isMountPoint)
                continue;
            group.parts.append({path, part.bytes, part.identity});
            total += part.bytes;
            // The group's date is the latest modification found across its parts.
            if (part.newest && (!group.newest || *part.newest > *group.newest))
                group.newest = part.newest;
        }
        if (total >= leftoverFloorBytes)
            measured.append(std::move(group));
    }
    return measured;
}

// Applications of these identifiers installed outside the folders listed,
// looked up all at once: a lookup reads every installed bundle.
QSet<QString> installedElsewhere(const Environment &env, const QList<MeasuredGroup> &groups)
{
    QSet<QString> installed;
    // Without a locator no identifier counts as installed elsewhere.
    if (!env.applicationLocator)
        return installed;
    QStringList identifiers;
    for (const MeasuredGroup &group : groups)
        identifiers.append(group.identifier);
    const QHash<QString, QString> paths = env.applicationLocator->applicationPaths(identifiers);
    // A located path counts only if something still exists there.
    for (auto it = paths.constBegin(); it != paths.constEnd(); ++it)
        if (exists(it.value()))
            installed.insert(it.key());
    return installed;
}

} // namespace

bool isBundleIDLike(const QString &name)
{
    // "com.foo.bar" passes; "a.b" has too few pieces and "com..bar" an empty one.
    const QStringList pieces = name.split(QLatin1Char('.'));
    if (pieces.size() < 3)
        return false;
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            return false;
        // Tested per code point, so a letter outside the basic plane is judged whole rather than
        // by its surrogate halves.
        for (const uint c : piece.toUcs4())
            if (!QChar::isLetterOrNumber(char32_t(c)) && c != '-' && c != '_')
                return false;
    }
    return true;
}

QString appNameFromBundleID(const QString &bundleID)
{
    // The first piece, the vendor's domain, is never chosen; the rest are searched from the end
    // for a piece that is not a filler word. "us.zoom.xos" gives candidates "zoom" and "xos";
    // "xos" is filler, so "zoom" is chosen.
    QStringList candidates = dottedPieces(bundleID);
    if (!candidates.isEmpty())
        candidates.removeFirst();
    QString chosen = bundleID;
    if (!candidates.isEmpty()) {
        // When every remaining piece is filler, the last one is used; when none remains, the whole
        // identifier is.
        chosen = candidates.last();
        for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
            if (!fillerWords().contains(it->toLower())) {
                chosen = *it;
                break;
            }
        }
    }
    if (chosen.isEmpty())
        return chosen;
    // A first character made of a surrogate pair is upper-cased as one.
    const int firstLength = chosen.at(0).isHighSurrogate() && chosen.size() > 1 ? 2 : 1;
    return chosen.left(firstLength).toUpper() + chosen.mid(firstLength);
}

QString lastChangedText(const QDateTime &date, const QDateTime &now)
{
    return QStringLiteral(" Last changed ") + relativeDayText(date, now).toLower() + QLatin1Char('.');
}

QList<CleanupItem> scanLeftovers(const Environment &env, const QSet<QString> &installedBundleIDs,
                                 bool hasFullDiskAccess, std::stop_token stop)
{
    // The application's own identifier is excluded by isLeftoverCandidate.
    const Rules rules{installedVendorPrefixes(installedBundleIDs), env.ownBundleId};
    const Groups groups = gatherGroups(env, rules, hasFullDiskAccess);
    QList<MeasuredGroup> measured = measuredGroups(groups, stop);
    // One lookup for every group that passed the floor, done after measuring so small groups cost
    // no lookup.
    const QSet<QString> elsewhere = installedElsewhere(env, measured);
    QList<CleanupItem> items;
    for (MeasuredGroup &group : measured)
        if (!elsewhere.contains(group.identifier))
            items.append(leftoverItem(env, group.identifier, std::move(group.parts), group.newest));
    sortBySizeDescending(items);
    return items;
}

} // namespace tidwick
