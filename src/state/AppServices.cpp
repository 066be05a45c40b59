/*
 * Builds the production wiring that AppState runs on. Scanners::real fills every scanner slot with
 * the matching scan or platform function, and wraps the disk walks in lambdas that move the stop
 * token into the call. AppServices::forEnvironment takes the environment, settings store and
 * notifications. It adds a process quitter, a Trash-backed removal and a disk-access probe, and
 * leaves the desktop hooks answering no until the app layer replaces them.
 */
#include "state/AppServices.h"

#include "platform/FreedesktopTrash.h"
#include "platform/FullDiskAccess.h"
#include "platform/VolumeFigures.h"
#include "scan/BackupsScanner.h"
#include "scan/CrumbsScanner.h"
#include "scan/DeveloperSections.h"
#include "scan/DiskFigures.h"
#include "scan/DownloadsScanner.h"
#include "scan/LargeFiles.h"
#include "scan/LeftoversScanner.h"
#include "scan/Measure.h"
#include "scan/MountWatch.h"
#include "scan/StorageScanner.h"

namespace tidwick {

Scanners Scanners::real()
{
    Scanners s;
    s.installedAppIdentifiers = tidwick::installedAppIdentifiers;
    s.listAppBundles = tidwick::listAppBundles;
    s.largeFileSearchRoots = tidwick::largeFileSearchRoots;
    s.storageRoots = tidwick::storageRoots;
    s.protectedHomeFolders = tidwick::protectedHomeFolders;
    // Each wrapper forwards its arguments unchanged and moves the stop token into the call, so a
    // stop requested on AppState's side reaches the walk itself.
    s.measureFolders = [](const QStringList &paths, std::stop_token stop) {
        return tidwick::measureFolders(paths, std::move(stop));
    };
    s.crumbs = [](const Environment &env, const QSet<QString> &running, std::stop_token stop) {
        return scanCrumbs(env, running, std::move(stop));
    };
    s.downloads = [](const Environment &env, const QStringList &names, std::stop_token stop) {
        return scanDownloads(env, names, std::move(stop));
    };
    s.leftovers = [](const Environment &env, const QSet<QString> &installed, bool access,
                     std::stop_token stop) {
        return scanLeftovers(env, installed, access, std::move(stop));
    };
    s.backups = [](const Environment &env, std::stop_token stop) {
        return scanBackups(env, std::move(stop));
    };
    s.largeFiles = [](const Environment &env, const QString &root, const QStringList &excluded,
                      std::stop_token stop) {
        return findLargeFiles(env, root, excluded, std::move(stop));
    };
    s.inspectApp = [](const Environment &env, const QString &bundle, bool access, const InstalledClaims &installed,
                      std::stop_token stop) { return tidwick::inspectApp(env, bundle, access, installed, std::move(stop)); };
    s.storageTree = [](const QString &root, const QSet<QString> &excluded, std::stop_token stop) {
        return scanStorageTree(root, excluded, std::move(stop));
    };
    s.developerSections = [](const Environment &env, std::stop_token stop) {
        return tidwick::developerSections(env, std::move(stop));
    };
    s.systemVolumesBytes = tidwick::systemVolumesBytes;
    return s;
}

AppServices AppServices::forEnvironment(Environment env, std::shared_ptr<KeyValueStore> settings,
                                        std::shared_ptr<Notifications> notifications)
{
    AppServices services;
    services.env = std::move(env);
    services.settings = std::move(settings);
    services.notifications = std::move(notifications);
    services.quitter = std::make_shared<ProcessQuitter>();
    // Asked before every item: read again only after the kernel reports a
    // mount or unmount, so a mount made after the scan still counts.
    services.removal = std::make_shared<FreedesktopTrash>(FreedesktopTrash::dataHomeFor(services.env.home),
                                                          [] { return currentMounts()->table; });
    // The probe captures its own copy of the environment as it is here, so it keeps answering for
    // this environment whatever later happens to services.env.
    services.probeFullDiskAccess = [environment = services.env] {
        return fullDiskAccessStatus(environment);
    };
    services.readVolumeFigures = [] { return quickDiskUsage(); };
    // Desktop defaults: no URL is handed over, showInFileManager calls its callback at once with
    // false, and the application never reads as active.
    services.openURL = [](const QUrl &) { return false; };
    services.showInFileManager = [](const QString &, std::function<void(bool)> answered) { answered(false); };
    services.isApplicationActive = [] { return false; };
    services.activateApplication = [] {};
    // settingsSaveProblem, openWithDesktop, showTrashInFileManager, trashHandlerRegistered and
    // chooseFolders stay unset and history stays null. Settings therefore count as savable,
    // nothing can be opened with the desktop, and the sweep history lasts this run only.
    return services;
}

} // namespace tidwick
