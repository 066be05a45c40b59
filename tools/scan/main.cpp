// Runs every scanner over the current environment and prints what a scan
// would show, without the app:
//   TIDWICK_ROOT=DIR HOME=DIR/Users/ann tidwick-scan
#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "platform/Environment.h"
#include "platform/RunningApplications.h"
#include "scan/BackupsScanner.h"
#include "scan/CrumbsScanner.h"
#include "scan/DeveloperSections.h"
#include "scan/DownloadsScanner.h"
#include "scan/InstalledApps.h"
#include "scan/LargeFiles.h"
#include "scan/StorageScanner.h"
#include "platform/VolumeFigures.h"
#include "scan/LeftoversScanner.h"

#include <QCoreApplication>
#include <cstdio>

using namespace tidwick;

namespace {

void print(const QString &line)
{
    // qPrintable hands printf a local 8-bit copy of the QString, and every call adds its own
    // newline, so callers pass lines without one.
    std::printf("%s\n", qPrintable(line));
}

void printItems(const QString &title, const QList<CleanupItem> &items)
{
    // The header shows the section title with the number of items found, so an empty section still
    // prints as a heading with zero.
    print(QStringLiteral("\n== %1 (%2)").arg(title).arg(items.size()));
    for (const CleanupItem &item : items) {
        // Byte counts are divided by 1e6 to give decimal megabytes before formatting, so 2,500,000
        // bytes is passed as 2.5.
        print(QStringLiteral("  %1  [%2]  %3  %4")
                  .arg(item.name, megabytesText(double(item.bytes) / 1e6), safetyLabel(item.safety),
                       item.lastUsed));
        print(QStringLiteral("      %1").arg(item.location));
        print(QStringLiteral("      %1").arg(item.explanation));
        // Command actions print the executable and its arguments joined by single spaces; any
        // other action only reports how many parts it would remove.
        if (item.action.isCommand())
            print(QStringLiteral("      runs: %1 %2").arg(item.action.executable,
                                                        item.action.arguments.join(QLatin1Char(' '))));
        else
            print(QStringLiteral("      parts: %1").arg(item.action.parts.size()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Created before any scanning so Qt facilities that expect an application object are in place.
    QCoreApplication app(argc, argv);
    const Environment env = Environment::fromProcess();
    const bool fullDiskAccess = true;  // Linux has no such gate
    print(QStringLiteral("home %1, system root %2").arg(env.home, env.systemRoot));

    const InstalledAppIdentifiers installed = installedAppIdentifiers(env);
    // Without a running-applications source the set stays empty, so the crumbs scan treats nothing
    // as running.
    const QSet<QString> running = env.runningApplications
                                      ? env.runningApplications->bundleIdentifiers()
                                      : QSet<QString>{};
    printItems(QStringLiteral("System Crumbs"), scanCrumbs(env, running));
    // Downloads are matched against installed app names, while leftovers use bundle identifiers.
    printItems(QStringLiteral("Downloads"), scanDownloads(env, installed.names));
    printItems(QStringLiteral("App Leftovers"), scanLeftovers(env, installed.bundleIDs, fullDiskAccess));
    printItems(QStringLiteral("iPhone Backups"), scanBackups(env));
    for (const DevSection &section : developerSections(env))
        printItems(QStringLiteral("Developer: %1 — %2").arg(section.name, section.subtitle),
                   section.items);

    print(QStringLiteral("\n== Applications"));
    for (const QString &bundle : listAppBundles(env)) {
        // Bundles that inspectApp cannot describe yield no value and are skipped silently.
        const auto info = inspectApp(env, bundle, fullDiskAccess);
        if (!info)
            continue;
        // The part count goes in a separate arg call because it is an integer, not a string.
        print(QStringLiteral("  %1 %2  %3  (%4 parts)")
                  .arg(info->name, info->version, megabytesText(info->sizeMB()))
                  .arg(info->parts.size()));
    }

    print(QStringLiteral("\n== Large and old files"));
    // Each search root is scanned with empty options, and paths are shortened against the home
    // directory.
    for (const QString &root : largeFileSearchRoots(env))
        for (const LargeFile &file : findLargeFiles(env, root, {}))
            print(QStringLiteral("  %1  %2  %3  since %4")
                      .arg(abbreviatedPath(file.url, env.home), megabytesText(double(file.bytes) / 1e6),
                           toRawValue(file.kind), relativeDayText(file.since, env.now())));

    print(QStringLiteral("\n== Storage"));
    // The volume line appears only when quickDiskUsage returns figures.
    if (const auto volume = quickDiskUsage())
        print(QStringLiteral("  %1: %2 total, %3 free").arg(volume->volumeName,
                  megabytesText(double(volume->totalBytes) / 1e6), megabytesText(double(volume->freeBytes) / 1e6)));
    for (const QString &root : storageRoots(env)) {
        // Only the root total and its direct children are printed, one level deep.
        const StorageNode node = scanStorageTree(root, {});
        print(QStringLiteral("  %1  %2").arg(root, megabytesText(double(node.bytes) / 1e6)));
        for (const StorageNode &child : node.children)
            print(QStringLiteral("    %1  %2").arg(child.name, megabytesText(double(child.bytes) / 1e6)));
    }
    // Always exits with zero, whatever the scanners found.
    return 0;
}
