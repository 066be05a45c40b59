/*
 * Fills a FixtureHome with a lived-in home: app bundles with icons and Library data, caches and
 * logs, downloads and mail attachments, data of apps no longer installed, and device backups.
 * addSampleApplications calls the five builders in turn; each writes through the fixture's
 * helpers, which create parent folders, so they share nothing but the tree. Every date passed is
 * measured back from the current clock, so the ages hold on whatever day the sample is built.
 */
#include "support/SampleHome.h"

#include "support/AppIconFiles.h"

namespace tidwick::testing {

namespace {

// The sample is tried with the real clock, so its ages count from today.
QDateTime daysAgo(int days)
{
    // Whole days are subtracted from the current UTC time, so daysAgo(45) lands 45 × 24 hours
    // before the call in any local time zone.
    return QDateTime::currentDateTimeUtc().addDays(-days);
}

QString lib(const FixtureHome &fx, const char *relative)
{
    // Puts the relative path under the home's Library, e.g. "Logs/x" becomes
    // <home>/Library/Logs/x.
    return fx.homePath(QStringLiteral("Library/") + QLatin1String(relative));
}

void addApplications(FixtureHome &fx)
{
    // Each bundle gets its own version string and executable size, from 200,000 to 600,000 bytes
    // across the sample.
    const QString apps = fx.rootPath(QStringLiteral("Applications"));
    fx.makeApp(apps, QStringLiteral("Slack"), QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("4.41.97"),
               300'000);
    fx.makeApp(apps, QStringLiteral("Firefox"), QStringLiteral("org.mozilla.firefox"), QStringLiteral("121.0"),
               400'000);
    fx.makeApp(apps, QStringLiteral("Visual Studio Code"), QStringLiteral("com.microsoft.VSCode"),
               QStringLiteral("1.95.3"), 500'000);
    fx.makeApp(apps, QStringLiteral("Safari"), QStringLiteral("com.apple.Safari"), QStringLiteral("18.2"), 200'000);
    // A bundle whose Info.plist is binary, as many are.
    const QString chrome = fx.makeApp(apps, QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"),
                                      QStringLiteral("131.0"), 600'000);
    // Overwrites the XML Info.plist makeApp just wrote with a binary one whose version string is
    // longer than the one passed to makeApp, so a reader showing that longer version has read the
    // binary file.
    fx.writePlist(chrome + QStringLiteral("/Contents/Info.plist"),
                  {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.google.Chrome")},
                   {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("131.0.6778.86")}},
                  true);
    // Applications kept in plain folders, and one in the user's own folder.
    const QString zoom = fx.makeApp(apps + QStringLiteral("/Utilities"), QStringLiteral("zoom.us"),
                                    QStringLiteral("us.zoom.xos"), QStringLiteral("6.2.11"), 350'000);
    fx.makeApp(apps + QStringLiteral("/Writing"), QStringLiteral("Obsidian"), QStringLiteral("md.obsidian"),
               QStringLiteral("1.7.7"), 250'000);
    // makeApp returns the bundle path; it is kept here, as for the bundles in Utilities and the
    // binary plist, so their icons can be added below.
    const QString figma = fx.makeApp(fx.homePath(QStringLiteral("Applications")), QStringLiteral("Figma"),
                                     QStringLiteral("com.figma.Desktop"), QStringLiteral("124.6"), 280'000);

    // Their icons. Obsidian brings none; zoom.us names a file cut short,
    // which draws as the generic icon; Figma names its icon the newer way.
    giveAppIcon(fx, apps + QStringLiteral("/Slack.app"), icnsBytes(QColor(74, 21, 75), 2));
    // Each icon gets a colour of its own, and every call after the first passes an icon file name.
    giveAppIcon(fx, apps + QStringLiteral("/Firefox.app"), icnsBytes(QColor(230, 96, 0), 1), QStringLiteral("firefox"));
    giveAppIcon(fx, apps + QStringLiteral("/Visual Studio Code.app"), icnsBytes(QColor(0, 122, 204), 3),
                QStringLiteral("Code"));
    giveAppIcon(fx, chrome, icnsBytes(QColor(52, 168, 83), 0), QStringLiteral("app"));
    // left(300) keeps only the first 300 bytes of the generated icon data.
    giveAppIcon(fx, zoom, icnsBytes(QColor(45, 140, 255), 4).left(300), QStringLiteral("ZPLogo"));
    // Only this call passes a fifth argument, the Info.plist key that names the icon.
    giveAppIcon(fx, figma, icnsBytes(QColor(162, 89, 255), 5), QStringLiteral("AppIcon"),
                QStringLiteral("CFBundleIconName"));

    // What they keep in the Library.
    fx.writeFile(lib(fx, "Application Support/Slack/IndexedDB/data"), 6'000'000, daysAgo(1));
    // Files of one bundle share a date: here 1 day back, with the file above making 6,024,000
    // bytes across the three.
    fx.writeFile(lib(fx, "Preferences/com.tinyspeck.slackmacgap.plist"), 4000, daysAgo(1));
    fx.writeFile(lib(fx, "Saved Application State/com.tinyspeck.slackmacgap.savedState/data.data"), 20'000,
                 daysAgo(1));
    // These two are 12 days old, the same age as the zip in Downloads that carries this bundle's
    // name.
    fx.writeFile(lib(fx, "Application Support/Code/User/workspaceStorage/state.vscdb"), 3'000'000, daysAgo(12));
    fx.writeFile(lib(fx, "Preferences/com.microsoft.VSCode.plist"), 3000, daysAgo(12));
    fx.writeFile(lib(fx, "Application Support/Google/Chrome/Default/History"), 5'000'000, daysAgo(3));
    // Two LaunchAgents files dated 60 days back; the second is named by an id that matches no
    // installed bundle.
    fx.writeFile(lib(fx, "LaunchAgents/com.google.Chrome.update.plist"), 1000, daysAgo(60));
    fx.writeFile(lib(fx, "LaunchAgents/com.google.keystone.agent.plist"), 1000, daysAgo(60));
    // The bundle in Utilities keeps data 45 days old, in both Application Support and Logs.
    fx.writeFile(lib(fx, "Application Support/zoom.us/data/zoomus.enc.db"), 2'000'000, daysAgo(45));
    fx.writeFile(lib(fx, "Logs/zoom.us/zoom_stdout_stderr.log"), 400'000, daysAgo(45));
    // The bundle that brings no icon has only this one file, 200 days old.
    fx.writeFile(lib(fx, "Application Support/obsidian/obsidian.json"), 8000, daysAgo(200));
    fx.writeFile(lib(fx, "Application Support/Figma/Desktop/settings.json"), 9000, daysAgo(5));
}

void addCrumbs(FixtureHome &fx)
{
    // Cache files are written with no date passed, unlike the logs below.
    fx.writeFile(lib(fx, "Caches/com.tinyspeck.slackmacgap/Cache.db"), 4'000'000);
    // Beside the cache folder of an id sits a second one with .ShipIt appended; the same pairing
    // repeats two lines down for another id.
    fx.writeFile(lib(fx, "Caches/com.tinyspeck.slackmacgap.ShipIt/update.zip"), 9'000'000);
    fx.writeFile(lib(fx, "Caches/com.microsoft.VSCode/Cache/data_1"), 7'000'000);
    fx.writeFile(lib(fx, "Caches/com.microsoft.VSCode.ShipIt/update.zip"), 12'000'000);
    fx.writeFile(lib(fx, "Caches/Google Drive/thumbnails.db"), 2'500'000);
    fx.writeFile(lib(fx, "Caches/com.figma.Desktop/Cache.db"), 1'500'000);
    fx.writeFile(lib(fx, "Caches/com.apple.bird/session.db"), 800'000);  // the system's own: never counted
    fx.writeFile(lib(fx, "Caches/Homebrew/downloads/node.bottle.tar.gz"), 6'000'000);  // a developer cache
    // These three caches each sit four or five folders below Caches.
    fx.writeFile(lib(fx, "Caches/com.apple.Safari/WebKitCache/Version 16/Records/r1"), 3'000'000);
    fx.writeFile(lib(fx, "Caches/Google/Chrome/Default/Cache/Cache_Data/data_0"), 8'000'000);
    fx.writeFile(lib(fx, "Caches/Firefox/Profiles/abcd.default-release/cache2/entries/E1"), 5'000'000);

    // Logs are dated from 2 to 95 days back.
    fx.writeFile(lib(fx, "Logs/DiagnosticReports/Slack-2026-01-04.ips"), 200'000, daysAgo(95));
    // Two logs in one folder differ in age: 40 days for the one in old/ and 2 days for the one at
    // the top.
    fx.writeFile(lib(fx, "Logs/Code/old/main.log"), 1'200'000, daysAgo(40));
    fx.writeFile(lib(fx, "Logs/Code/main.log"), 300'000, daysAgo(2));
    fx.writeFile(lib(fx, "Logs/com.figma.Desktop/figma.log"), 90'000, daysAgo(31));
}

void addDownloads(FixtureHome &fx)
{
    // Installers and archives, some named after installed bundles and some not, plus one document,
    // aged 4 to 70 days.
    const QString downloads = fx.homePath(QStringLiteral("Downloads"));
    fx.writeFile(downloads + QStringLiteral("/Firefox 121.0.dmg"), 3'000'000, daysAgo(30));
    fx.writeFile(downloads + QStringLiteral("/Slack-4.41.97-macOS.dmg"), 2'500'000, daysAgo(20));
    fx.writeFile(downloads + QStringLiteral("/Zoom.pkg"), 1'800'000, daysAgo(50));
    fx.writeFile(downloads + QStringLiteral("/1Password-8.dmg"), 2'200'000, daysAgo(10));
    fx.writeFile(downloads + QStringLiteral("/Docker.dmg"), 4'000'000, daysAgo(70));
    fx.writeFile(downloads + QStringLiteral("/VSCode-darwin-universal.zip"), 2'000'000, daysAgo(12));
    fx.writeFile(downloads + QStringLiteral("/Quarterly report.pdf"), 400'000, daysAgo(4));

    // Mail attachments sit inside the mail container's Data/Library; one of them is a folder
    // deeper.
    const QString mail = lib(fx, "Containers/com.apple.mail/Data/Library/Mail Downloads");
    fx.writeFile(mail + QStringLiteral("/Invoice 2026-03.pdf"), 250'000, daysAgo(80));
    // At 150 days, the oldest file among the downloads and attachments.
    fx.writeFile(mail + QStringLiteral("/6F2C1B0A-3D4E/Holiday photos.zip"), 3'500'000, daysAgo(150));
}

void addLeftovers(FixtureHome &fx)
{
    // Spotify was removed and left plenty behind.
    fx.writeFile(lib(fx, "Application Support/com.spotify.client/PersistentCache/Storage/a1"), 9'000'000, daysAgo(100));
    // With the file above, the removed app's id appears in four Library locations, all 100 days
    // old, 23,065,000 bytes in total.
    fx.writeFile(lib(fx, "Caches/com.spotify.client/Data/d1"), 14'000'000, daysAgo(100));
    fx.writeFile(lib(fx, "Preferences/com.spotify.client.plist"), 5000, daysAgo(100));
    fx.writeFile(lib(fx, "HTTPStorages/com.spotify.client/httpstorages.sqlite"), 60'000, daysAgo(100));
    // An editor removed long ago.
    fx.writeFile(lib(fx, "Application Support/com.panic.Nova/Extensions/ext.bin"), 2'200'000, daysAgo(420));
    // At 420 days the oldest leftovers; with the file above they come to 2,230,000 bytes.
    fx.writeFile(lib(fx, "Saved Application State/com.panic.Nova.savedState/windows.plist"), 30'000, daysAgo(420));
    // Too small to mention.
    fx.writeFile(lib(fx, "Application Support/com.example.TinyTimer/settings.json"), 300'000, daysAgo(30));
    // With the file above, the pair totals 302,000 bytes.
    fx.writeFile(lib(fx, "Preferences/com.example.TinyTimer.plist"), 2000, daysAgo(30));
    // Another Google application's data stays: Chrome is installed.
    fx.writeFile(lib(fx, "Application Support/com.google.GoogleEarthPro/cache.db"), 3'000'000, daysAgo(300));
    // Only seen with Full Disk Access.
    fx.writeFile(lib(fx, "Containers/com.toggl.daneel/Data/Library/db.sqlite"), 1'800'000, daysAgo(90));
}

void addBackups(FixtureHome &fx)
{
    // Each backup is a folder named by an identifier under MobileSync/Backup, and each data file
    // sits in a subfolder named by the first two characters of its name.
    const QString backups = fx.homePath(QStringLiteral("Library/Application Support/MobileSync/Backup"));
    const QString phone = backups + QStringLiteral("/00008110-001A2B3C4D5E6F70");
    // An XML plist (binary left false) with both device and display names and a Last Backup Date 9
    // days back; the name holds a typographic apostrophe, U+2019.
    fx.writePlist(phone + QStringLiteral("/Info.plist"),
                  {{QStringLiteral("Device Name"), QStringLiteral("Ann\u2019s iPhone")},
                   {QStringLiteral("Display Name"), QStringLiteral("Ann\u2019s iPhone")},
                   {QStringLiteral("Product Name"), QStringLiteral("iPhone 15")},
                   {QStringLiteral("Last Backup Date"), daysAgo(9)}});
    // The files share the Info.plist's date; this backup totals 20,000,000 bytes.
    fx.writeFile(phone + QStringLiteral("/Manifest.db"), 2'000'000, daysAgo(9));
    fx.writeFile(phone + QStringLiteral("/3d/3d0d7e5fb2ce288813306e4d4636395e047a3d28"), 18'000'000, daysAgo(9));

    const QString pad = backups + QStringLiteral("/8a4b7c2d1e0f9a8b7c6d5e4f3a2b1c0d9e8f7a6b");
    // A binary plist with a display name but no device name, last backed up 400 days ago; its
    // files total 10,000,000 bytes.
    fx.writePlist(pad + QStringLiteral("/Info.plist"),
                  {{QStringLiteral("Display Name"), QStringLiteral("Family iPad")},
                   {QStringLiteral("Product Name"), QStringLiteral("iPad Air")},
                   {QStringLiteral("Last Backup Date"), daysAgo(400)}},
                  true);
    fx.writeFile(pad + QStringLiteral("/Manifest.db"), 1'000'000, daysAgo(400));
    fx.writeFile(pad + QStringLiteral("/a1/a1b2c3d4e5f60718293a4b5c6d7e8f9012345678"), 9'000'000, daysAgo(400));

    // An old backup whose description was lost.
    fx.writeFile(backups + QStringLiteral("/5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f/Manifest.db"), 4'000'000,
                 daysAgo(900));
}

} // namespace

void addSampleApplications(FixtureHome &fx)
{
    addApplications(fx);
    addCrumbs(fx);
    addDownloads(fx);
    addLeftovers(fx);
    addBackups(fx);
}

} // namespace tidwick::testing
