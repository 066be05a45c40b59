/*
 * Works out where each installed application keeps its files under ~/Library and measures them
 * with the bundle to describe the app. Candidate places come from the bundle identifier, the
 * display name, a fixed table of apps with their own folder names, matching launch agents, and
 * vendor folders whose children begin with the app's squashed name. InstalledClaims is built from
 * every installed bundle beforehand, so places that clearly belong to another, more specific
 * installed app are not credited to this one. inspectApp measures the bundle and all existing
 * candidates in one call, then takes the last-used date from file metadata and the newest contents
 * of the folders that reflect use.
 */
#include "scan/InstalledApps.h"

#include "platform/AppBundles.h"
#include "platform/FileInfo.h"
#include "platform/FileMetadata.h"
#include "platform/FolderListing.h"
#include "platform/PropertyList.h"
#include "scan/LeftoversScanner.h"
#include "scan/Measure.h"
#include "scan/TextRules.h"

#include <QHash>
#include <algorithm>

namespace tidwick {

namespace {

using Rows = QList<AppPartCandidate>;  // label and a path relative to ~/Library

// Applications that keep their data under a name of their own.
const QHash<QString, Rows> &knownAppFolders()
{
    // Built once on first use by a function-local static; each entry lists extra folders, relative
    // to ~/Library, for one bundle identifier.
    static const QHash<QString, Rows> table = [] {
        const QString support = QStringLiteral("Application Support");
        const QString caches = QStringLiteral("Caches");
        const QString logs = QStringLiteral("Logs");
        auto s = [&](const char *folder) {
            return AppPartCandidate{support, QStringLiteral("Application Support/") + QLatin1String(folder)};
        };
        auto c = [&](const char *folder) {
            return AppPartCandidate{caches, QStringLiteral("Caches/") + QLatin1String(folder)};
        };
        auto l = [&](const char *folder) {
            return AppPartCandidate{logs, QStringLiteral("Logs/") + QLatin1String(folder)};
        };
        return QHash<QString, Rows>{
            {QStringLiteral("com.microsoft.VSCode"), {s("Code")}},
            {QStringLiteral("com.microsoft.VSCodeInsiders"), {s("Code - Insiders")}},
            {QStringLiteral("com.vscodium"), {s("VSCodium")}},
            {QStringLiteral("com.google.Chrome"), {s("Google/Chrome"), c("Google/Chrome")}},
            {QStringLiteral("com.google.Chrome.beta"), {s("Google/Chrome Beta"), c("Google/Chrome Beta")}},
            {QStringLiteral("com.google.Chrome.canary"), {s("Google/Chrome Canary"), c("Google/Chrome Canary")}},
            {QStringLiteral("com.brave.Browser"),
             {s("BraveSoftware/Brave-Browser"), c("BraveSoftware/Brave-Browser")}},
            {QStringLiteral("com.brave.Browser.beta"),
             {s("BraveSoftware/Brave-Browser-Beta"), c("BraveSoftware/Brave-Browser-Beta")}},
            {QStringLiteral("com.googlecode.iterm2"), {s("iTerm2")}},
            {QStringLiteral("us.zoom.xos"), {s("zoom.us"), l("zoom.us")}},
            {QStringLiteral("com.unity3d.unityhub"), {s("UnityHub")}},
            {QStringLiteral("com.docker.docker"), {s("Docker Desktop")}},
            {QStringLiteral("com.jetbrains.toolbox"),
             {s("JetBrains/Toolbox"), c("JetBrains/Toolbox"), l("JetBrains/Toolbox")}},
            {QStringLiteral("com.github.GitHubClient"), {s("GitHub Desktop"), l("GitHub Desktop")}},
            {QStringLiteral("com.tinyspeck.slackmacgap"), {s("Slack")}},
            {QStringLiteral("com.hnc.Discord"), {s("discord")}},
            {QStringLiteral("com.spotify.client"), {s("Spotify")}},
            {QStringLiteral("md.obsidian"), {s("obsidian")}},
            {QStringLiteral("com.postmanlabs.mac"), {s("Postman")}},
            {QStringLiteral("com.figma.Desktop"), {s("Figma")}},
            {QStringLiteral("com.sublimetext.4"), {s("Sublime Text")}},
            {QStringLiteral("com.sublimetext.3"), {s("Sublime Text 3")}},
            {QStringLiteral("com.sublimemerge"), {s("Sublime Merge")}},
            {QStringLiteral("com.valvesoftware.steam"), {s("Steam")}},
        };
    }();
    return table;
}

// The labels whose parts tell when the application was last used.
const QSet<QString> &libraryFolderLabels()
{
    // Only these labels feed the newest-content date; caches, cookies and web data are measured
    // but do not count as use.
    static const QSet<QString> labels{QStringLiteral("Preferences"), QStringLiteral("Application Support"),
                                      QStringLiteral("Saved State"), QStringLiteral("Logs"),
                                      QStringLiteral("Containers")};
    return labels;
}

// Where a vendor's own folder is looked for: label and folder under ~/Library.
const Rows vendorSearchFolders{{QStringLiteral("Application Support"), QStringLiteral("Application Support")},
                               {QStringLiteral("Caches"), QStringLiteral("Caches")},
                               {QStringLiteral("Logs"), QStringLiteral("Logs")}};

// The places named after the identifier, the known folders last.
void addIdentifierPlaces(Rows &rows, const QString &id, bool hasFullDiskAccess)
{
    // Each row is a label and a path relative to ~/Library; the order here is the order parts are
    // listed after duplicates are removed.
    auto add = [&](const char *label, const QString &relative) {
        rows.append({QLatin1String(label), relative});
    };
    add("Preferences", QStringLiteral("Preferences/") + id + QStringLiteral(".plist"));
    add("Application Support", QStringLiteral("Application Support/") + id);
    add("Caches", QStringLiteral("Caches/") + id);
    add("Saved State", QStringLiteral("Saved Application State/") + id + QStringLiteral(".savedState"));
    add("Web Data", QStringLiteral("HTTPStorages/") + id);
    add("Cookies", QStringLiteral("HTTPStorages/") + id + QStringLiteral(".binarycookies"));
    add("Web Data", QStringLiteral("WebKit/") + id);
    add("Cookies", QStringLiteral("Cookies/") + id + QStringLiteral(".binarycookies"));
    // These places are looked at only with full disk access; InstalledClaims always passes true so
    // it claims them either way.
    if (hasFullDiskAccess) {
        add("Containers", QStringLiteral("Containers/") + id);
        add("Application Scripts", QStringLiteral("Application Scripts/") + id);
    }
    add("Caches", QStringLiteral("Caches/") + id + QStringLiteral(".ShipIt"));
    // An identifier missing from the table adds nothing, since value gives an empty list.
    rows.append(knownAppFolders().value(id));
}

void addLaunchAgents(Rows &rows, const QString &id, const QString &library, const InstalledClaims &installed)
{
    const QString agents = QStringLiteral("LaunchAgents");
    // Hidden entries are included, and a missing or unreadable LaunchAgents folder counts as
    // empty.
    for (const QString &name : listFolder(joinPath(library, agents), HiddenEntries::include)
                                   .value_or(QStringList()))
        if (isLaunchAgentOf(name, id) && !installed.ownsLaunchAgent(name, id))
            rows.append({launchAgentsKind, agents + QLatin1Char('/') + name});
}

bool hasIdentifierPlaces(const std::optional<QString> &id)
{
    // The identifier must be usable as a single path component before it is joined into any path.
    return id && isSafePathComponent(*id);
}

bool hasNamePlaces(const QString &name)
{
    // Names under three characters are too generic to find folders by.
    return characterCount(name) >= 3 && isSafePathComponent(name);
}

void addNameParts(Rows &rows, const QString &name)
{
    rows.append({QStringLiteral("Application Support"), QStringLiteral("Application Support/") + name});
    rows.append({QStringLiteral("Caches"), QStringLiteral("Caches/") + name});
    rows.append({QStringLiteral("Logs"), QStringLiteral("Logs/") + name});
}

// The name without white space, lower-cased: "intellijidea".
QString squashedName(const QString &name)
{
    QString squashed;
    for (const QChar c : name)
        if (!c.isSpace())
            squashed.append(c);
    return squashed.toLower();
}

// The vendor whose folder is searched, when the names are long enough.
std::optional<QString> searchedVendor(const QString &id, const QString &squashed)
{
    // Needs at least three dotted pieces and a squashed name of four or more characters; the
    // second piece, lower-cased, is the vendor, so an identifier like "com.jetbrains.intellij"
    // gives "jetbrains".
    const QStringList pieces = dottedPieces(id);
    if (characterCount(squashed) < 4 || pieces.size() < 3)
        return std::nullopt;
    return pieces.at(1).toLower();
}

// Folders such as Application Support/JetBrains/IntelliJIdea2024.1: under
// the vendor's folder, those whose names begin with the squashed app name.
void addVendorParts(Rows &rows, const QString &id, const QString &name, const QString &library,
                    const InstalledClaims &installed)
{
    const QString squashed = squashedName(name);
    const auto searched = searchedVendor(id, squashed);
    if (!searched)
        return;
    const QString vendor = *searched;
    for (const AppPartCandidate &row : vendorSearchFolders) {
        const QStringList entries =
            listFolder(joinPath(library, row.path), HiddenEntries::include).value_or(QStringList());
        // The vendor folder is matched case-insensitively, and only the first match in each search
        // folder is used.
        const auto match = std::find_if(entries.begin(), entries.end(),
                                        [&](const QString &entry) { return entry.toLower() == vendor; });
        if (match == entries.end())
            continue;
        const QString vendorFolder = row.path + QLatin1Char('/') + *match;
        // For an app named "IntelliJ IDEA" the squashed name is "intellijidea", which matches
        // "IntelliJIdea2024.1" after lower-casing.
        for (const QString &child :
             listFolder(joinPath(library, vendorFolder), HiddenEntries::include, FolderReach::foundEntry)
                 .value_or(QStringList()))
            if (child.toLower().startsWith(squashed) && !installed.ownsVendorChild(vendorFolder, child, squashed))
                rows.append({row.kind, vendorFolder + QLatin1Char('/') + child});
    }
}

QString displayName(const QString &bundlePath)
{
    QString name = fileName(bundlePath);
    if (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    return name;
}

QString versionText(const QVariantMap &info)
{
    if (const auto v = stringValue(info, QStringLiteral("CFBundleShortVersionString")))
        return *v;
    if (const auto v = stringValue(info, QStringLiteral("CFBundleVersion")))
        return *v;
    // An em dash when the bundle states neither version key.
    return QStringLiteral("\u2014");
}

bool isLeftOut(const Environment &env, const QString &bundlePath, const QString &id)
{
    // The app doing the scan never lists itself.
    if (id == env.ownBundleId)
        return true;
    // Apple's own apps are left out unless they carry an App Store receipt, that is, were
    // installed from the store.
    return id.startsWith(QLatin1String("com.apple."))
           && !exists(bundlePath + QStringLiteral("/Contents/_MASReceipt"));
}

bool isUnreadableFolder(const QString &path)
{
    // True only for a directory that exists but cannot be listed; a missing path or a plain file
    // is not unreadable.
    return isDirectory(path) && !listFolder(path, HiddenEntries::include, FolderReach::foundEntry);
}

std::optional<QDateTime> later(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    // The later of two optional dates; when only one is present it wins, and two absent dates give
    // absent.
    if (!a || !b)
        return a ? a : b;
    return *a < *b ? b : a;
}

} // namespace

InstalledClaims::InstalledClaims(const QList<App> &apps)
{
    for (const App &app : apps) {
        // Every identifier place, including full-disk-access ones, and every name place of each
        // installed app are recorded as exact paths.
        Rows exact;
        if (hasIdentifierPlaces(app.bundleID))
            addIdentifierPlaces(exact, *app.bundleID, true);
        if (hasNamePlaces(app.name))
            addNameParts(exact, app.name);
        for (const AppPartCandidate &row : exact)
            m_exactPlaces.insert(row.path);
        // Apps without an identifier add only their name places; they cannot own launch agents or
        // vendor children.
        if (!app.bundleID)
            continue;
        m_bundleIDs.append(*app.bundleID);
        const QString squashed = squashedName(app.name);
        if (const auto vendor = searchedVendor(*app.bundleID, squashed))
            m_vendorNames.append({*vendor, squashed});
    }
}

bool InstalledClaims::ownsLaunchAgent(const QString &fileName, const QString &bundleID) const
{
    return std::any_of(m_bundleIDs.begin(), m_bundleIDs.end(), [&](const QString &other) {
        // Only a strictly longer identifier can claim an agent, so an app never takes its own
        // agents away; an agent of an installed "com.foo.helper" is kept out of "com.foo".
        return other.size() > bundleID.size() && isLaunchAgentOf(fileName, other);
    });
}

bool InstalledClaims::ownsVendorChild(const QString &vendorFolder, const QString &child,
                                      const QString &squashedName) const
{
    // A child that is exactly one of an installed app's places belongs to that app.
    if (m_exactPlaces.contains(vendorFolder + QLatin1Char('/') + child))
        return true;
    const QString vendor = fileName(vendorFolder).toLower();
    const QString lowered = child.toLower();
    return std::any_of(m_vendorNames.begin(), m_vendorNames.end(), [&](const VendorName &other) {
        // Otherwise a child belongs to an installed app of the same vendor whose squashed name is
        // longer and also begins the child, such as "intellijideaultimate" against "intellijidea".
        return other.squashedName.size() > squashedName.size() && other.vendor == vendor
               && lowered.startsWith(other.squashedName);
    });
}

InstalledClaims installedClaims(const QStringList &bundles)
{
    QList<InstalledClaims::App> apps;
    // Each bundle's identifier from its Info property list, and its file name without ".app", as
    // InstalledClaims expects.
    for (const QString &bundle : bundles)
        apps.append({bundleIdentifier(readBundleInfo(bundle)), displayName(bundle)});
    return InstalledClaims(apps);
}

QStringList listAppBundles(const Environment &env)
{
    return applicationBundlePaths(env.applicationFolders());
}

bool isLaunchAgentOf(const QString &fileName, const QString &bundleID)
{
    // "com" would otherwise own every com.* agent of every vendor.
    if (!isBundleIDLike(bundleID) || !fileName.endsWith(QLatin1String(".plist")))
        return false;
    // The exact "<id>.plist", or any file beginning "<id>.", so "com.foo.agent.plist" counts for
    // "com.foo" but "com.foobar.plist" does not.
    return fileName == bundleID + QStringLiteral(".plist")
           || fileName.startsWith(bundleID + QLatin1Char('.'));
}

QList<AppPartCandidate> appParts(const Environment &env, const std::optional<QString> &bundleID,
                                 const QString &name, bool hasFullDiskAccess, const InstalledClaims &installed)
{
    const QString library = env.homePath(QStringLiteral("Library"));
    Rows rows;
    if (hasIdentifierPlaces(bundleID)) {
        addIdentifierPlaces(rows, *bundleID, hasFullDiskAccess);
        addLaunchAgents(rows, *bundleID, library, installed);
    }
    if (hasNamePlaces(name))
        addNameParts(rows, name);
    // Vendor parts are searched even when the identifier fails the path-component test used for
    // identifier places.
    if (bundleID)
        addVendorParts(rows, *bundleID, name, library, installed);

    QList<AppPartCandidate> parts;
    QSet<QString> seen;
    for (const AppPartCandidate &row : rows) {
        const QString path = joinPath(library, row.path);
        // Only existing paths are kept, each once, in the order the rows were added, so the first
        // label given to a path wins.
        if (exists(path) && !seen.contains(path)) {
            seen.insert(path);
            parts.append({row.kind, path});
        }
    }
    return parts;
}

std::optional<QDateTime> lastUsedDate(const Environment &env, const QString &path)
{
    // Without a metadata service there is no recorded date, and the contents' dates alone decide.
    return env.fileMetadata ? env.fileMetadata->lastUsedDate(path) : std::nullopt;
}

std::optional<InstalledApp> inspectApp(const Environment &env, const QString &bundlePath,
                                       bool hasFullDiskAccess, std::stop_token stop)
{
    // With empty claims nothing is held back for other installed apps.
    return inspectApp(env, bundlePath, hasFullDiskAccess, InstalledClaims(), std::move(stop));
}

std::optional<InstalledApp> inspectApp(const Environment &env, const QString &bundlePath,
                                       bool hasFullDiskAccess, const InstalledClaims &installed,
                                       std::stop_token stop)
{
    const QVariantMap info = readBundleInfo(bundlePath);
    InstalledApp app;
    app.bundleID = bundleIdentifier(info);
    // An app with no identifier is never left out here.
    if (app.bundleID && isLeftOut(env, bundlePath, *app.bundleID))
        return std::nullopt;
    app.url = bundlePath;
    app.name = displayName(bundlePath);
    app.version = versionText(info);
    // The bundle first, then its parts elsewhere: one walk measures them all.
    const QList<AppPartCandidate> candidates = appParts(env, app.bundleID, app.name, hasFullDiskAccess, installed);
    // The bundle is first, so measurement 0 is the bundle and candidate i is measurement i + 1.
    QStringList paths{bundlePath};
    for (const AppPartCandidate &candidate : candidates)
        paths.append(candidate.path);
    const QList<Measurement> measurements = measureItems(paths, stop);
    const Measurement &bundle = measurements.constFirst();
    // The bundle part is never marked unreadable.
    app.parts.append({QStringLiteral("Application"), bundlePath, bundle.bytes, false, bundle.identity});
    // Stopping during measurement discards the app instead of returning it with partial sizes.
    if (stop.stop_requested())
        return std::nullopt;

    std::optional<QDateTime> latest;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const AppPartCandidate &candidate = candidates.at(i);
        const Measurement &measured = measurements.at(i + 1);
        // Candidates that are mount points are left out of the parts and of the date.
        if (measured.isMountPoint)
            continue;
        app.parts.append({candidate.kind, candidate.path, measured.bytes, isUnreadableFolder(candidate.path),
                          measured.identity});
        if (libraryFolderLabels().contains(candidate.kind))
            latest = later(latest, measured.newest);
    }
    app.lastUsed = later(lastUsedDate(env, bundlePath), latest);
    // Dates in the future are clamped to the environment's current time.
    if (app.lastUsed && *app.lastUsed > env.now())
        app.lastUsed = env.now();
    return app;
}

InstalledAppIdentifiers installedAppIdentifiers(const Environment &env)
{
    InstalledAppIdentifiers installed;
    for (const QString &bundle : listAppBundles(env)) {
        if (const auto id = bundleIdentifier(readBundleInfo(bundle)))
            installed.bundleIDs.insert(*id);
        // Names are recorded for every bundle, even those whose identifier cannot be read.
        installed.names.append(fileNameWithoutExtension(bundle));
    }
    return installed;
}

} // namespace tidwick
