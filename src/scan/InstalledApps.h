#pragma once

#include "model/InstalledApp.h"
#include "platform/Environment.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

namespace tidwick {

// A place an application may keep something, with the label the uninstaller shows.
struct AppPartCandidate {
    QString kind;
    QString path;

    bool operator==(const AppPartCandidate &) const = default;
};

// What the installed applications claim in ~/Library, gathered once for a
// scan so that no application's parts take another's files. Where two
// claim a place, the most specific claim wins: a place one of them names
// exactly beats a prefix (a launch agent by identifier, a vendor's folder
// by name), and of two prefixes the longer identifier or name wins.
// Equal claims (a second copy of one application) take nothing away.
class InstalledClaims
{
public:
    struct App {
        std::optional<QString> bundleID;
        QString name;  // the bundle's name without ".app"
    };

    InstalledClaims() = default;  // nothing installed
    explicit InstalledClaims(const QList<App> &apps);

    // Whether another application owns the launch agent that `bundleID`
    // claims by prefix.
    bool ownsLaunchAgent(const QString &fileName, const QString &bundleID) const;
    // Whether another application owns the child of a vendor's folder
    // (relative to ~/Library) that `squashedName` claims by prefix.
    bool ownsVendorChild(const QString &vendorFolder, const QString &child, const QString &squashedName) const;

private:
    struct VendorName {
        QString vendor;
        QString squashedName;
    };
    QSet<QString> m_exactPlaces;  // relative to ~/Library
    QStringList m_bundleIDs;
    QList<VendorName> m_vendorNames;
};

// The claims of the given bundles; reads each one's Info.plist.
InstalledClaims installedClaims(const QStringList &bundles);

// The application bundles of /Applications and ~/Applications, one level
// into plain folders, in listing order; links are left out.
QStringList listAppBundles(const Environment &env);

// One bundle read into an InstalledApp with its measured parts, the bundle
// first, less the places that other `installed` applications own. Absent
// for this application itself and for the system's own applications
// ("com.apple." without an App Store receipt), and when cancelled after
// the bundle was measured.
std::optional<InstalledApp> inspectApp(const Environment &env, const QString &bundlePath,
                                       bool hasFullDiskAccess, const InstalledClaims &installed,
                                       std::stop_token stop = {});
// As if no other application were installed.
std::optional<InstalledApp> inspectApp(const Environment &env, const QString &bundlePath,
                                       bool hasFullDiskAccess, std::stop_token stop = {});

// The places in ~/Library that exist for an application, in a fixed order,
// each path once (the first label wins), less those that other `installed`
// applications own.
QList<AppPartCandidate> appParts(const Environment &env, const std::optional<QString> &bundleID,
                                 const QString &name, bool hasFullDiskAccess,
                                 const InstalledClaims &installed = InstalledClaims());

// A launch agent belongs to an application only when its file name is the
// identifier followed by ".plist", or by "." and more before ".plist":
// "com.example.ToolPro.plist" is not com.example.Tool's. An identifier that
// is not bundle-identifier-like (three dot-separated pieces) owns none.
bool isLaunchAgentOf(const QString &fileName, const QString &bundleID);

// When the item was last opened, as far as the system records it.
std::optional<QDateTime> lastUsedDate(const Environment &env, const QString &path);

// What is installed: the bundle identifiers, and the bundle names without
// ".app", of every bundle listAppBundles finds (nothing filtered).
struct InstalledAppIdentifiers {
    QSet<QString> bundleIDs;
    QStringList names;
};
InstalledAppIdentifiers installedAppIdentifiers(const Environment &env);

} // namespace tidwick
