#pragma once

#include "model/CleanupItem.h"
#include "model/DiskUsage.h"
#include "model/InstalledApp.h"
#include "model/KeyValueStore.h"
#include "model/LargeFile.h"
#include "model/StorageNode.h"
#include "platform/ApplicationQuitter.h"
#include "platform/Environment.h"
#include "platform/FileRemoval.h"
#include "platform/FolderChooser.h"
#include "platform/HistoryStore.h"
#include "platform/Notifications.h"
#include "scan/InstalledApps.h"
#include "state/Timing.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace tidwick {

// The read-only examinations AppState starts. Each defaults to the real
// scanner; tests replace one with a fake whose result they release.
// Every one of them blocks its thread, so AppState calls them off the main
// thread only, except where a line says otherwise.
struct Scanners {
    // Cheap lookups AppState makes on the main thread.
    std::function<InstalledAppIdentifiers(const Environment &)> installedAppIdentifiers;
    std::function<QStringList(const Environment &)> listAppBundles;
    std::function<QStringList(const Environment &)> largeFileSearchRoots;
    std::function<QStringList(const Environment &)> storageRoots;
    std::function<QSet<QString>(const Environment &)> protectedHomeFolders;

    // Disk walks.
    std::function<qint64(const QStringList &, std::stop_token)> measureFolders;
    std::function<QList<CleanupItem>(const Environment &, const QSet<QString> &, std::stop_token)> crumbs;
    std::function<QList<CleanupItem>(const Environment &, const QStringList &, std::stop_token)> downloads;
    std::function<QList<CleanupItem>(const Environment &, const QSet<QString> &, bool, std::stop_token)> leftovers;
    std::function<QList<CleanupItem>(const Environment &, std::stop_token)> backups;
    std::function<QList<LargeFile>(const Environment &, const QString &, const QStringList &, std::stop_token)> largeFiles;
    std::function<std::optional<InstalledApp>(const Environment &, const QString &, bool, const InstalledClaims &,
                                              std::stop_token)>
        inspectApp;
    std::function<StorageNode(const QString &, const QSet<QString> &, std::stop_token)> storageTree;

    // These run tools that may take their full time limit.
    std::function<QList<DevSection>(const Environment &, std::stop_token)> developerSections;
    std::function<std::optional<qint64>(const Environment &)> systemVolumesBytes;

    static Scanners real();
};

// Everything AppState asks of the machine and the desktop. The state layer
// knows no windows: the app layer fills in the desktop's answers
// (application active, bring to front, open a URL).
struct AppServices {
    Environment env;
    std::shared_ptr<KeyValueStore> settings;
    std::shared_ptr<Notifications> notifications;
    std::shared_ptr<FileRemoval> removal;  // the Trash and deletion
    std::shared_ptr<ApplicationQuitter> quitter;  // asks running applications to quit
    // Where the sweep history is kept; none keeps it for this run only.
    std::shared_ptr<HistoryStore> history;

    std::function<PermissionStatus()> probeFullDiskAccess;
    // The start-up volume's figures; cheap enough for the main thread.
    std::function<std::optional<DiskUsage>()> readVolumeFigures;
    // Hands a settings pane's URL to the desktop without waiting; true when
    // handed over.
    std::function<bool(const QUrl &)> openURL;
    // Why the settings can't be saved (the end of a sentence), empty when
    // they can; touches the disk. Unset: they can.
    std::function<QString()> settingsSaveProblem;
    // Hands a file, folder or URL to the desktop's opener and answers
    // whether anything took it; waits a few seconds at most, so AppState
    // calls it off the main thread only. Unset: nothing can be opened.
    std::function<bool(const QUrl &)> openWithDesktop;
    // Asks the file manager to show the Trash; the answer (shown or not)
    // comes later, nothing waits for it.
    std::function<void(std::function<void(bool)>)> showTrashInFileManager;
    // Whether opening trash:/// would show anything; reads files. Without
    // it, trash:/// is handed to openWithDesktop as it is.
    std::function<bool()> trashHandlerRegistered;
    // Asks the file manager to show one file or folder, selected; the answer
    // (shown or not) comes later, nothing waits for it.
    std::function<void(const QString &, std::function<void(bool)>)> showInFileManager;
    std::function<bool()> isApplicationActive;
    std::function<void()> activateApplication;
    // The desktop's folder chooser: shown without waiting, its answer later.
    std::function<void(const FolderChoice &, FolderAnswer)> chooseFolders;

    Scanners scanners = Scanners::real();
    Timing timing;

    // The real services over an environment; the desktop hooks do nothing
    // until the app layer sets them.
    static AppServices forEnvironment(Environment env, std::shared_ptr<KeyValueStore> settings,
                                      std::shared_ptr<Notifications> notifications);
};

} // namespace tidwick
