#pragma once

#include "model/CleanupItem.h"
#include "model/DiskUsage.h"
#include "model/DistinctPaths.h"
#include "model/Enums.h"
#include "model/HistoryEntry.h"
#include "model/IgnoreList.h"
#include "model/InstalledApp.h"
#include "model/LargeFile.h"
#include "model/Results.h"
#include "model/StorageNode.h"
#include "state/AppServices.h"
#include "state/HistoryRows.h"
#include "state/HistoryRules.h"
#include "state/SettingsForm.h"
#include "state/SweepTally.h"
#include "state/LargeFileListModel.h"
#include "state/SweepReviewModel.h"
#include "state/Task.h"

#include <QAbstractListModel>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace tidwick {

struct AppScanRun;
struct DiskRun;
struct FileSearch;
class FreedSpace;
struct QuitRequests;
struct ScanRun;
struct StorageRun;
struct UninstallRun;
class AppListModel;
class IgnoreList;
struct StoredSettings;
struct SweepLists;

// The one state object the screens read and change. It lives on the main
// thread; every property is read and written there, and long work runs in
// tasks whose results come back to it. Settings are written as they are
// assigned. The rules live in small free functions beside it; this class
// only holds values and glues the steps together.
class AppState final : public QObject
{
    Q_OBJECT

    // Onboarding and permissions.
    Q_PROPERTY(bool hasOnboarded READ hasOnboarded WRITE setHasOnboarded NOTIFY hasOnboardedChanged)
    // Said once in the window where settings can't be saved; empty otherwise.
    Q_PROPERTY(QString settingsProblem READ settingsProblem NOTIFY settingsProblemChanged)
    // Said once in the window where the sweep history can't be kept; empty otherwise.
    Q_PROPERTY(QString historyProblem READ historyProblem CONSTANT)
    // Said once in the window where records of sweeps cut short couldn't be read at start.
    Q_PROPERTY(QString journalProblem READ journalProblem NOTIFY journalProblemChanged)
    Q_PROPERTY(tidwick::OnboardingStep onboardingStep READ onboardingStep WRITE setOnboardingStep NOTIFY onboardingStepChanged)
    Q_PROPERTY(tidwick::PermissionStatus fullDiskAccess READ fullDiskAccess WRITE setFullDiskAccess NOTIFY fullDiskAccessChanged)
    // Whether the desktop has a notifications pane that openNotificationSettings() shows.
    Q_PROPERTY(bool notificationSettingsExist READ notificationSettingsExist CONSTANT)
    Q_PROPERTY(tidwick::PermissionStatus notificationStatus READ notificationStatus WRITE setNotificationStatus NOTIFY notificationStatusChanged)
    Q_PROPERTY(bool isWatchingAccess READ isWatchingAccess NOTIFY accessWatchTaskChanged)
    Q_PROPERTY(bool isRequestingNotifications READ isRequestingNotifications NOTIFY isRequestingNotificationsChanged)

    // The page of the main window; none reads as the overview.
    Q_PROPERTY(tidwick::SidebarItem selection READ selectionOrOverview WRITE setSelection NOTIFY selectionChanged)

    // The scan and its progress.
    Q_PROPERTY(tidwick::ScanPhase scanPhase READ scanPhase NOTIFY scanPhaseChanged)
    Q_PROPERTY(QStringList finishedCategories READ finishedCategoryNames NOTIFY finishedCategoriesChanged)
    Q_PROPERTY(QString scanLocation READ scanLocation NOTIFY scanLocationChanged)
    Q_PROPERTY(QDateTime scannedAt READ scannedAtOrInvalid NOTIFY scannedAtChanged)
    Q_PROPERTY(double freedMB READ freedMB NOTIFY freedMBChanged)
    // What the scan found: megabytes by category raw value, and in the
    // categories finished so far.
    Q_PROPERTY(QVariantMap foundMegabytes READ foundMegabytes NOTIFY foundChanged)
    Q_PROPERTY(double totalFoundMB READ totalFoundMB NOTIFY foundChanged)

    // The four sweep lists, their selection and the sweep's state.
    Q_PROPERTY(QDateTime lastSweptAt READ lastSweptAtOrInvalid NOTIFY lastSweptAtChanged)
    Q_PROPERTY(QVariantList crumbItems READ crumbItemList NOTIFY crumbItemsChanged)
    Q_PROPERTY(QVariantList downloadItems READ downloadItemList NOTIFY downloadItemsChanged)
    Q_PROPERTY(QVariantList leftoverItems READ leftoverItemList NOTIFY leftoverItemsChanged)
    Q_PROPERTY(QVariantList backupItems READ backupItemList NOTIFY backupItemsChanged)
    Q_PROPERTY(QStringList sweepSelection READ sweepSelectionList WRITE setSweepSelectionList NOTIFY sweepSelectionChanged)
    Q_PROPERTY(QStringList expandedSweepItems READ expandedSweepItemList WRITE setExpandedSweepItemList NOTIFY expandedSweepItemsChanged)
    Q_PROPERTY(bool isSweeping READ isSweeping NOTIFY isSweepingChanged)
    Q_PROPERTY(QString sweepProblem READ sweepProblemText NOTIFY sweepProblemChanged)
    // The sweep run: "Last swept today", and whether the last sweep's freed
    // space all went to the Trash (the success card's wording).
    Q_PROPERTY(QString lastSweptText READ lastSweptText NOTIFY lastSweptTextChanged)
    Q_PROPERTY(bool sweptToTrash READ sweptToTrash NOTIFY sweptToTrashChanged)
    Q_PROPERTY(bool sweptSomeToTrash READ sweptSomeToTrash NOTIFY sweptToTrashChanged)

    // Derived from the sweep lists and the selection.
    Q_PROPERTY(QVariantList allSweepItems READ allSweepItemList NOTIFY sweepReviewChanged)
    Q_PROPERTY(QVariantList sweepGroups READ sweepGroupList NOTIFY sweepReviewChanged)
    Q_PROPERTY(QVariantList selectedSweepItems READ selectedSweepItemList NOTIFY sweepReviewChanged)
    Q_PROPERTY(double readyMB READ readyMB NOTIFY sweepReviewChanged)
    Q_PROPERTY(QVariant sweepPreset READ sweepPresetValue WRITE applySweepPresetValue NOTIFY sweepReviewChanged)

    // The sweep review screen: its rows and sums (changed by rows), the
    // footer's note and the sweep button's title.
    Q_PROPERTY(tidwick::SweepReviewModel *sweepRows READ sweepRows CONSTANT)
    Q_PROPERTY(QString sweepNote READ sweepNote NOTIFY sweepNoteChanged)
    Q_PROPERTY(QString sweepActionTitle READ sweepActionTitle NOTIFY alwaysUseTrashChanged)

    // The developer sections (undefined until scanned) and their selection.
    Q_PROPERTY(QVariant devSections READ devSectionList NOTIFY devSectionsChanged)
    Q_PROPERTY(QStringList devSelection READ devSelectionList WRITE setDevSelectionList NOTIFY devSelectionChanged)
    Q_PROPERTY(bool isScanningDeveloper READ isScanningDeveloper NOTIFY isScanningDeveloperChanged)
    Q_PROPERTY(QVariantList allDevItems READ allDevItemList NOTIFY devReviewChanged)
    Q_PROPERTY(QVariantList safeDevItems READ safeDevItemList NOTIFY devReviewChanged)
    Q_PROPERTY(QVariantList selectedDevItems READ selectedDevItemList NOTIFY devReviewChanged)

    // The developer files screen: what its list shows ("looking", "empty" or
    // "sections"), the cards, and its words and figures (rules in DeveloperTexts).
    Q_PROPERTY(QString devListState READ devListStateText NOTIFY devSectionsChanged)
    Q_PROPERTY(QVariantList devSectionCards READ devSectionCardList NOTIFY devSectionsChanged)
    Q_PROPERTY(QString devTotalText READ devTotalText NOTIFY devReviewChanged)
    Q_PROPERTY(QString devSummaryText READ devSummaryText NOTIFY devReviewChanged)
    Q_PROPERTY(QString devSweepAllLabel READ devSweepAllLabel NOTIFY devReviewChanged)
    Q_PROPERTY(QString devSelectedSizeText READ devSelectedSizeText NOTIFY devReviewChanged)
    Q_PROPERTY(QString devSelectedCountText READ devSelectedCountText NOTIFY devReviewChanged)
    Q_PROPERTY(QString devFooterNote READ devFooterNote NOTIFY devFooterNoteChanged)
    Q_PROPERTY(QString devRemoveLabel READ devRemoveLabel NOTIFY alwaysUseTrashChanged)
    Q_PROPERTY(bool canSweepAllSafeDevItems READ canSweepAllSafeDevItems NOTIFY devSweepAbilityChanged)
    Q_PROPERTY(bool canSweepSelectedDevItems READ canSweepSelectedDevItems NOTIFY devSweepAbilityChanged)

    // The uninstaller's list (its rows come from a model of its own).
    Q_PROPERTY(bool isScanningApps READ isScanningApps NOTIFY isScanningAppsChanged)
    Q_PROPERTY(QString selectedAppID READ selectedAppIDText WRITE setSelectedAppIDText NOTIFY selectedAppIDChanged)
    Q_PROPERTY(QString appQuery READ appQuery WRITE setAppQuery NOTIFY appQueryChanged)
    Q_PROPERTY(tidwick::AppSort appSort READ appSort WRITE setAppSort NOTIFY appSortChanged)
    Q_PROPERTY(QStringList excludedAppParts READ excludedAppPartList WRITE setExcludedAppPartList NOTIFY excludedAppPartsChanged)
    Q_PROPERTY(bool isUninstalling READ isUninstalling NOTIFY isUninstallingChanged)
    Q_PROPERTY(tidwick::AppListModel *appList READ appList CONSTANT)
    Q_PROPERTY(bool hasApps READ hasApps NOTIFY appsChanged)
    Q_PROPERTY(QVariant selectedApp READ selectedAppValue NOTIFY selectedAppChanged)
    Q_PROPERTY(QVariantList selectedAppParts READ selectedAppPartList NOTIFY selectedAppChanged)
    Q_PROPERTY(double removalMB READ removalMB NOTIFY selectedAppChanged)
    Q_PROPERTY(QString removalText READ removalText NOTIFY selectedAppChanged)
    Q_PROPERTY(QVariant uninstallResult READ uninstallResultValue NOTIFY uninstallResultChanged)

    // The uninstaller screen: the grid's line when no tile shows, the empty
    // panel's and the footer's notes, and whether the chosen application runs
    // (looked up off the main thread; see refreshSelectedAppRunning).
    Q_PROPERTY(QString appGridMessage READ appGridMessage NOTIFY appGridChanged)
    Q_PROPERTY(QString appPanelNote READ appPanelNote NOTIFY isScanningAppsChanged)
    Q_PROPERTY(QString appRemovalNote READ appRemovalNote NOTIFY alwaysUseTrashChanged)
    Q_PROPERTY(bool selectedAppRunning READ selectedAppRunning NOTIFY selectedAppRunningChanged)

    // The storage map.
    Q_PROPERTY(QStringList storagePath READ storagePath WRITE setStoragePath NOTIFY storagePathChanged)
    Q_PROPERTY(QString storageHover READ storageHoverText WRITE setStorageHoverText NOTIFY storageHoverChanged)
    Q_PROPERTY(bool isScanningStorage READ isScanningStorage NOTIFY isScanningStorageChanged)
    Q_PROPERTY(bool storageSkippedProtected READ storageSkippedProtected NOTIFY storageSkippedProtectedChanged)
    // The map's root and the nodes from it to the folder in view (never empty).
    Q_PROPERTY(tidwick::StorageNode storageRoot READ storageRoot NOTIFY storageMapChanged)
    Q_PROPERTY(QVariantList storageTrail READ storageTrailList NOTIFY storageMapChanged)

    // Large files and their filters.
    Q_PROPERTY(bool isScanningFiles READ isScanningFiles NOTIFY isScanningFilesChanged)
    Q_PROPERTY(double fileMinMB READ fileMinMB WRITE setFileMinMB NOTIFY fileMinMBChanged)
    Q_PROPERTY(int fileMinMonths READ fileMinMonths WRITE setFileMinMonths NOTIFY fileMinMonthsChanged)
    Q_PROPERTY(QVariant fileKind READ fileKindValue WRITE setFileKindValue NOTIFY fileKindChanged)
    Q_PROPERTY(QStringList fileSelection READ fileSelectionList WRITE setFileSelectionList NOTIFY fileSelectionChanged)
    Q_PROPERTY(QString focusedFileID READ focusedFileIDText WRITE setFocusedFileIDText NOTIFY focusedFileIDChanged)
    Q_PROPERTY(QString quickLookURL READ quickLookURLText WRITE setQuickLookURLText NOTIFY quickLookURLChanged)
    Q_PROPERTY(bool isTrashingFiles READ isTrashingFiles NOTIFY isTrashingFilesChanged)
    // The table's rows: the filtered files, largest first, updated in place.
    Q_PROPERTY(tidwick::LargeFileListModel *fileRows READ fileRows CONSTANT)
    Q_PROPERTY(int filteredFileCount READ filteredFileCount NOTIFY fileListChanged)
    Q_PROPERTY(QString fileListSummary READ fileListSummary NOTIFY fileListChanged)
    Q_PROPERTY(QString fileTableMessage READ fileTableMessage NOTIFY fileListChanged)
    Q_PROPERTY(int selectedFileCount READ selectedFileCount NOTIFY fileListChanged)
    Q_PROPERTY(QString selectedFilesCountText READ selectedFilesCountText NOTIFY fileListChanged)
    Q_PROPERTY(double selectedFilesMB READ selectedFilesMB NOTIFY fileListChanged)
    Q_PROPERTY(QString selectedFilesSizeText READ selectedFilesSizeText NOTIFY fileListChanged)
    // The last removal's outcome: "removed", "failed" or "" (none), and the footer's note.
    Q_PROPERTY(QString fileResultKind READ fileResultKind NOTIFY fileResultChanged)
    Q_PROPERTY(QString fileResultNote READ fileResultNoteText NOTIFY fileResultNoteChanged)
    // Where the previewed file stands among the listed ones; -1 when it is not listed.
    Q_PROPERTY(int quickLookIndex READ quickLookIndex NOTIFY quickLookIndexChanged)
    // The previewed file's row (a LargeFile); none when it is not listed.
    Q_PROPERTY(QVariant quickLookFile READ quickLookFile NOTIFY quickLookIndexChanged)
    // The kind filter's choices after "All kinds": { label, value } in the kinds' order.
    Q_PROPERTY(QVariantList fileKindOptions READ fileKindOptions CONSTANT)

    // Settings.
    Q_PROPERTY(tidwick::ScanSchedule schedule READ schedule WRITE setSchedule NOTIFY scheduleChanged)
    Q_PROPERTY(bool remindWhenReady READ remindWhenReady WRITE setRemindWhenReady NOTIFY remindWhenReadyChanged)
    Q_PROPERTY(bool showInMenuBar READ showInMenuBar WRITE setShowInMenuBar NOTIFY showInMenuBarChanged)
    Q_PROPERTY(bool alwaysUseTrash READ alwaysUseTrash WRITE setAlwaysUseTrash NOTIFY alwaysUseTrashChanged)
    Q_PROPERTY(QDateTime lastScanAt READ lastScanAtOrInvalid NOTIFY lastScanAtChanged)
    Q_PROPERTY(QDateTime remindedAt READ remindedAtOrInvalid NOTIFY remindedAtChanged)

    // The ignore list.
    Q_PROPERTY(QStringList ignoredFolders READ ignoredFolders WRITE setIgnoredFolders NOTIFY ignoredFoldersChanged)

    // The sweep history: its rows and the sentences of the last put backs (by entry id).
    Q_PROPERTY(QVariantList historyRows READ historyRowList NOTIFY historyRowsChanged)
    Q_PROPERTY(QVariantMap restoreProblem READ restoreProblemMap NOTIFY restoreProblemChanged)

    // The settings form: the ignore list's rows and the Trash option's second line.
    Q_PROPERTY(QVariantList ignoredFolderRows READ ignoredFolderRowList NOTIFY ignoredFolderRowsChanged)
    Q_PROPERTY(QString trashModeNote READ trashModeNoteText NOTIFY alwaysUseTrashChanged)

    // What the window says where nothing on the desktop could open or show
    // what was asked, until the next action: the sentence, and the same by
    // the path it is about ("Show in Finder" of a row). Empty otherwise.
    Q_PROPERTY(QString openProblem READ openProblemText NOTIFY openProblemChanged)
    Q_PROPERTY(QVariantMap openProblems READ openProblemsByPath NOTIFY openProblemChanged)

    // The menu-bar panel's quick sweep.
    Q_PROPERTY(tidwick::MenuBarPhase menuBarPhase READ menuBarPhase NOTIFY menuBarPhaseChanged)
    Q_PROPERTY(double menuBarSweptMB READ menuBarSweptMB NOTIFY menuBarSweptMBChanged)
    Q_PROPERTY(QVariantMap menuBarTrashed READ menuBarTrashedMap NOTIFY menuBarTrashedChanged)
    Q_PROPERTY(QString menuBarWarning READ menuBarWarning NOTIFY menuBarPhaseChanged)

    // The start-up volume's figures.
    Q_PROPERTY(tidwick::DiskUsage disk READ disk NOTIFY diskChanged)

    // The overview's words and figures (its rules are in OverviewTexts).
    Q_PROPERTY(QString totalFoundText READ totalFoundText NOTIFY foundChanged)
    Q_PROPERTY(double scanProgress READ scanProgress NOTIFY finishedCategoriesChanged)
    Q_PROPERTY(QVariantList scanRows READ scanRows NOTIFY overviewChanged)
    Q_PROPERTY(QString resultsTitle READ resultsTitle NOTIFY overviewChanged)
    Q_PROPERTY(QString resultsSubtitle READ resultsSubtitle NOTIFY overviewChanged)
    Q_PROPERTY(QVariantList categoryCards READ categoryCards NOTIFY overviewChanged)
    Q_PROPERTY(QString freedText READ freedText NOTIFY freedMBChanged)
    Q_PROPERTY(QString sweepDestinationNote READ sweepDestinationNote NOTIFY sweptToTrashChanged)
    Q_PROPERTY(QString diskUsedText READ diskUsedText NOTIFY diskChanged)
    Q_PROPERTY(QString diskFreeText READ diskFreeText NOTIFY diskChanged)
    Q_PROPERTY(QString diskFreeSizeText READ diskFreeSizeText NOTIFY diskChanged)
    Q_PROPERTY(QVariantList diskSlices READ diskSlices NOTIFY diskChanged)
    Q_PROPERTY(bool showsDiskAccessNote READ showsDiskAccessNote NOTIFY diskNoteChanged)

public:
    explicit AppState(AppServices services, QObject *parent = nullptr);
    ~AppState() override;

    const AppServices &services() const { return m_services; }
    const Environment &environment() const { return m_services.env; }
    QDateTime now() const { return m_services.env.now(); }

    // Cancels every task and waits, at most timing.shutdownWait, for the
    // work already running off the main thread. Work still running then
    // (stuck on a dead mount or a hung tool) is left behind, so quitting
    // never hangs; its threads stay reachable from leftBehindWork().
    void shutdown();
    // Cancels every task and waits, at most `bound`, until no work of this
    // state runs off the main thread; false when some still does. Leaves
    // nothing behind: for callers that must know the work has ended.
    bool finishWork(std::chrono::milliseconds bound);
    // The pools of every state that was shut down past stuck work. Kept
    // for the life of the process: destroying one would wait on that work.
    static int leftBehindWorkCount();
    // Waits, at most `bound`, for the work left behind to end and frees it;
    // true when none is left.
    static bool reapLeftBehindWork(std::chrono::milliseconds bound);

    // Onboarding and permissions.
    bool hasOnboarded() const { return m_hasOnboarded; }
    QString settingsProblem() const { return m_settingsProblem; }
    QString historyProblem() const { return m_historyProblem; }
    QString journalProblem() const { return m_journalProblem; }
    void setHasOnboarded(bool value);
    OnboardingStep onboardingStep() const { return m_onboardingStep; }
    void setOnboardingStep(OnboardingStep value);
    PermissionStatus fullDiskAccess() const { return m_fullDiskAccess; }
    void setFullDiskAccess(PermissionStatus value);
    PermissionStatus notificationStatus() const { return m_notificationStatus; }
    void setNotificationStatus(PermissionStatus value);
    const TaskHandle &accessWatchTask() const { return m_accessWatchTask; }
    void setAccessWatchTask(TaskHandle task);
    bool isWatchingAccess() const { return m_accessWatchTask && !m_accessWatchTask->isFinished(); }
    bool isRequestingNotifications() const { return m_notificationRequest != nullptr; }

    Q_INVOKABLE void refreshPermissions();
    Q_INVOKABLE void openFullDiskAccessSettings();
    Q_INVOKABLE void cancelAccessWatch();
    Q_INVOKABLE void applyNotificationStatus(tidwick::PermissionStatus status);
    // Asks the notification service off the main thread, then stores the
    // answer and turns the reminder on or off to match it, unless the user
    // chose the reminder meanwhile (the last user action wins).
    Q_INVOKABLE void requestNotificationPermission();
    Q_INVOKABLE void finishOnboarding();
    // The onboarding's way to the Notifications pane; nothing opens where
    // the pane does not exist.
    Q_INVOKABLE void openNotificationSettings();
    static bool notificationSettingsExist();

    // Navigation.
    std::optional<SidebarItem> selection() const { return m_selection; }
    SidebarItem selectionOrOverview() const { return m_selection.value_or(SidebarItem::overview); }
    void setSelection(std::optional<SidebarItem> value);
    void setSelection(SidebarItem value) { setSelection(std::optional<SidebarItem>(value)); }

    // The scan.
    ScanPhase scanPhase() const { return m_scanPhase; }
    void setScanPhase(ScanPhase value);
    const QSet<ScanCategory> &finishedCategories() const { return m_finishedCategories; }
    void setFinishedCategories(QSet<ScanCategory> value);
    QStringList finishedCategoryNames() const;
    QString scanLocation() const { return m_scanLocation; }
    void setScanLocation(const QString &value);
    std::optional<QDateTime> scannedAt() const { return m_scannedAt; }
    QDateTime scannedAtOrInvalid() const { return m_scannedAt.value_or(QDateTime()); }
    void setScannedAt(std::optional<QDateTime> value);
    double freedMB() const { return m_freedMB; }
    void setFreedMB(double value);
    const TaskHandle &scanTask() const { return m_scanTask; }
    void setScanTask(TaskHandle task) { m_scanTask = std::move(task); }
    const TaskHandle &locationTask() const { return m_locationTask; }
    void setLocationTask(TaskHandle task) { m_locationTask = std::move(task); }

    // Scan orchestration: the full scan, its children and its totals.
    Q_INVOKABLE void startScan(bool navigate);
    Q_INVOKABLE void stopScan();
    Q_INVOKABLE void refreshScanPhase();
    Q_INVOKABLE double foundMB(tidwick::ScanCategory category) const;
    double totalFoundMB() const;
    // Every category's findings counted together, each place once.
    double allFoundMB() const;
    QVariantMap foundMegabytes() const;
    QList<LargeFile> staleFiles() const;
    void markCategoryFinished(ScanCategory category);
    // The crumbs-and-downloads child; also run alone (the menu-bar undo),
    // then with a task of its own. `done` runs when it has ended either way.
    void scanCrumbsAndDownloads(TaskHandle task = nullptr, std::function<void()> done = {});
    // The developer child, and the developer screen's entry (a task of its own).
    Q_INVOKABLE void scanDeveloper();
    void scanDeveloper(const TaskHandle &task, std::function<void()> done);

    // The scheduled scan: starts the loop once per process into autoScanTask.
    Q_INVOKABLE void startAutoScanLoop();
    void runAutoScanLoop(const TaskHandle &task);
    void autoScanIfDue();

    // The sweep lists and their review.
    std::optional<QDateTime> lastSweptAt() const { return m_lastSweptAt; }
    QDateTime lastSweptAtOrInvalid() const { return m_lastSweptAt.value_or(QDateTime()); }
    void setLastSweptAt(std::optional<QDateTime> value);
    const QList<CleanupItem> &crumbItems() const { return m_crumbItems; }
    void setCrumbItems(QList<CleanupItem> items);
    const QList<CleanupItem> &downloadItems() const { return m_downloadItems; }
    void setDownloadItems(QList<CleanupItem> items);
    const QList<CleanupItem> &leftoverItems() const { return m_leftoverItems; }
    void setLeftoverItems(QList<CleanupItem> items);
    const QList<CleanupItem> &backupItems() const { return m_backupItems; }
    void setBackupItems(QList<CleanupItem> items);
    QVariantList crumbItemList() const { return toVariantList(m_crumbItems); }
    QVariantList downloadItemList() const { return toVariantList(m_downloadItems); }
    QVariantList leftoverItemList() const { return toVariantList(m_leftoverItems); }
    QVariantList backupItemList() const { return toVariantList(m_backupItems); }
    const QSet<QString> &sweepSelection() const { return m_sweepSelection; }
    void setSweepSelection(QSet<QString> value);
    QStringList sweepSelectionList() const;
    void setSweepSelectionList(const QStringList &ids);
    const QSet<QString> &expandedSweepItems() const { return m_expandedSweepItems; }
    void setExpandedSweepItems(QSet<QString> value);
    QStringList expandedSweepItemList() const;
    void setExpandedSweepItemList(const QStringList &ids);
    bool isSweeping() const { return m_isSweeping; }
    void setIsSweeping(bool value);
    std::optional<QString> sweepProblem() const { return m_sweepProblem; }
    QString sweepProblemText() const { return m_sweepProblem.value_or(QString()); }
    void setSweepProblem(std::optional<QString> value);

    QList<CleanupItem> allSweepItems() const;
    QList<SweepGroup> sweepGroups() const;
    QList<CleanupItem> selectedSweepItems() const;
    QSet<QString> selectSafeSweepItems() const;
    double readyMB() const;
    std::optional<SweepPreset> sweepPreset() const;
    void applySweepPreset(std::optional<SweepPreset> preset);
    QVariantList allSweepItemList() const { return toVariantList(allSweepItems()); }
    QVariantList sweepGroupList() const { return toVariantList(sweepGroups()); }
    QVariantList selectedSweepItemList() const { return toVariantList(selectedSweepItems()); }
    QVariant sweepPresetValue() const;
    void applySweepPresetValue(const QVariant &preset);
    Q_INVOKABLE void setSweepItemsSelected(const QStringList &ids, bool selected);
    Q_INVOKABLE void setSweepItemExpanded(const QString &id, bool expanded);

    // The sweep review screen.
    SweepReviewModel *sweepRows() const { return m_sweepRows; }
    QString sweepNote() const;
    QString sweepActionTitle() const;
    // A group's check box (by SweepReviewModel::Group): all of the group's
    // items leave the selection when all are in it, else all join it.
    Q_INVOKABLE void toggleSweepGroup(int group);
    Q_INVOKABLE void toggleSweepItem(const QString &id);
    Q_INVOKABLE void toggleSweepItemExpanded(const QString &id);
    // The screen came into view: before any scan of this run has finished,
    // and while none runs, it starts one (staying on the screen).
    Q_INVOKABLE void sweepReviewAppeared();
    // The sweep button: sweeps the selected items as they are at this moment.
    Q_INVOKABLE void sweepReviewSelection();

    // Developer sections.
    const std::optional<QList<DevSection>> &devSections() const { return m_devSections; }
    void setDevSections(std::optional<QList<DevSection>> sections);
    QVariant devSectionList() const;
    const QSet<QString> &devSelection() const { return m_devSelection; }
    void setDevSelection(QSet<QString> value);
    QStringList devSelectionList() const;
    void setDevSelectionList(const QStringList &ids);
    bool isScanningDeveloper() const { return m_isScanningDeveloper; }
    void setIsScanningDeveloper(bool value);
    QList<CleanupItem> allDevItems() const;
    QList<CleanupItem> selectedDevItems() const;
    QList<CleanupItem> safeDevItems() const;
    QVariantList allDevItemList() const { return toVariantList(allDevItems()); }
    QVariantList safeDevItemList() const { return toVariantList(safeDevItems()); }
    QVariantList selectedDevItemList() const { return toVariantList(selectedDevItems()); }
    Q_INVOKABLE void setDevItemsSelected(const QStringList &ids, bool selected);

    // The developer files screen. Showing it starts a developer scan only
    // while no sections are known (one under way is waited for, not doubled).
    Q_INVOKABLE void showDeveloperFiles();
    Q_INVOKABLE void toggleDevItem(const QString &id);
    // Both read the items when called and sweep them as "Developer sweep".
    Q_INVOKABLE void sweepAllSafeDevItems();
    Q_INVOKABLE void sweepSelectedDevItems();
    QString devListStateText() const;
    QVariantList devSectionCardList() const;
    QString devTotalText() const;
    QString devSummaryText() const;
    QString devSweepAllLabel() const;
    QString devSelectedSizeText() const;
    QString devSelectedCountText() const;
    QString devFooterNote() const;
    QString devRemoveLabel() const;
    bool canSweepAllSafeDevItems() const;
    bool canSweepSelectedDevItems() const;

    // The uninstaller's application list.
    const QList<InstalledApp> &apps() const { return m_apps; }
    void setApps(QList<InstalledApp> apps);
    bool isScanningApps() const { return m_isScanningApps; }
    void setIsScanningApps(bool value);
    std::optional<QString> selectedAppID() const { return m_selectedAppID; }
    void setSelectedAppID(std::optional<QString> value);
    QString selectedAppIDText() const { return m_selectedAppID.value_or(QString()); }
    void setSelectedAppIDText(const QString &value);
    QString appQuery() const { return m_appQuery; }
    void setAppQuery(const QString &value);
    AppSort appSort() const { return m_appSort; }
    void setAppSort(AppSort value);
    const QSet<QString> &excludedAppParts() const { return m_excludedAppParts; }
    void setExcludedAppParts(QSet<QString> value);
    QStringList excludedAppPartList() const;
    void setExcludedAppPartList(const QStringList &paths);
    bool isUninstalling() const { return m_isUninstalling; }
    void setIsUninstalling(bool value);
    std::optional<UninstallResult> uninstallResult() const { return m_uninstallResult; }
    void setUninstallResult(std::optional<UninstallResult> value);
    std::optional<QDateTime> appsScannedAt() const { return m_appsScannedAt; }
    void setAppsScannedAt(std::optional<QDateTime> value);
    const TaskHandle &appScanTask() const { return m_appScanTask; }
    void setAppScanTask(TaskHandle task) { m_appScanTask = std::move(task); }

    // The application list's scan, its derived values and their QML faces.
    Q_INVOKABLE void scanApps(bool force);
    QList<InstalledApp> visibleApps() const;
    std::optional<InstalledApp> selectedApp() const;
    QList<AppPart> partsToRemove(const InstalledApp &app) const;
    double removalMB() const;
    QString removalText() const;
    AppListModel *appList() const;
    bool hasApps() const { return !m_apps.isEmpty(); }
    QVariant selectedAppValue() const;
    QVariantList selectedAppPartList() const;
    // A tile's click: shows the application and drops the last outcome.
    Q_INVOKABLE void chooseApp(const QString &path);
    Q_INVOKABLE void setAppPartChecked(const QString &path, bool checked);

    // Uninstalling: quit, unload launch agents, remove, record, report.
    void uninstallSelectedApp(const InstalledApp &app);
    Q_INVOKABLE void uninstallApp(const QString &path);
    void removeApp(const InstalledApp &app);
    bool isAppRunning(const InstalledApp &app) const;
    Q_INVOKABLE bool isAppRunning(const QString &path) const;
    // Asks every running instance to quit and tells `done`, on the main
    // thread, whether all of them ended within the polls.
    void quitRunningInstances(const InstalledApp &app, std::function<void(bool)> done);
    QVariant uninstallResultValue() const;
    Q_INVOKABLE void clearUninstallResult() { setUninstallResult(std::nullopt); }

    // The uninstaller screen.
    QString appGridMessage() const;
    QString appPanelNote() const;
    QString appRemovalNote() const;
    bool selectedAppRunning() const { return m_selectedAppRunning; }
    void setSelectedAppRunning(bool value);
    // Looks again, off the main thread, whether the chosen application runs;
    // done by itself whenever another application is chosen.
    Q_INVOKABLE void refreshSelectedAppRunning();
    // The detail panel's button: removes the ticked parts at once, unless the
    // bundle is among them and the application runs (looked at afresh unless
    // already known to run); then it asks first, with quitConfirmationNeeded.
    Q_INVOKABLE void uninstallOrAskToQuit(const QString &path);

    // The storage map.
    QStringList storagePath() const { return m_storagePath; }
    void setStoragePath(const QStringList &value);
    std::optional<QString> storageHover() const { return m_storageHover; }
    void setStorageHover(std::optional<QString> value);
    QString storageHoverText() const { return m_storageHover.value_or(QString()); }
    void setStorageHoverText(const QString &value);
    const QList<StorageNode> &storageFolders() const { return m_storageFolders; }
    void setStorageFolders(QList<StorageNode> folders);
    std::optional<qint64> storageSystemBytes() const { return m_storageSystemBytes; }
    void setStorageSystemBytes(std::optional<qint64> value);
    bool isScanningStorage() const { return m_isScanningStorage; }
    void setIsScanningStorage(bool value);
    bool storageSkippedProtected() const { return m_storageSkippedProtected; }
    void setStorageSkippedProtected(bool value);
    std::optional<QDateTime> storageScannedAt() const { return m_storageScannedAt; }
    void setStorageScannedAt(std::optional<QDateTime> value);
    const TaskHandle &storageTask() const { return m_storageTask; }
    void setStorageTask(TaskHandle task) { m_storageTask = std::move(task); }

    // The storage map's scan, root and trail, and moves through it.
    Q_INVOKABLE void scanStorage(bool force);
    StorageNode storageRoot() const;
    QList<StorageNode> storageTrail() const;
    QVariantList storageTrailList() const { return toVariantList(storageTrail()); }
    Q_INVOKABLE void openStorageChild(const QString &name);
    Q_INVOKABLE void openStorageGrandchild(const QString &child, const QString &grandchild);
    Q_INVOKABLE void storageBack();
    Q_INVOKABLE void storageJumpTo(int depth);

    // Large files.
    const QList<LargeFile> &files() const { return m_files; }
    void setFiles(QList<LargeFile> files);
    bool isScanningFiles() const { return m_isScanningFiles; }
    void setIsScanningFiles(bool value);
    double fileMinMB() const { return m_fileMinMB; }
    void setFileMinMB(double value);
    int fileMinMonths() const { return m_fileMinMonths; }
    void setFileMinMonths(int value);
    std::optional<FileKind> fileKind() const { return m_fileKind; }
    void setFileKind(std::optional<FileKind> value);
    QVariant fileKindValue() const;
    void setFileKindValue(const QVariant &value);
    const QSet<QString> &fileSelection() const { return m_fileSelection; }
    void setFileSelection(QSet<QString> value);
    QStringList fileSelectionList() const;
    void setFileSelectionList(const QStringList &paths);
    std::optional<QString> focusedFileID() const { return m_focusedFileID; }
    void setFocusedFileID(std::optional<QString> value);
    QString focusedFileIDText() const { return m_focusedFileID.value_or(QString()); }
    void setFocusedFileIDText(const QString &value);
    std::optional<QString> quickLookURL() const { return m_quickLookURL; }
    void setQuickLookURL(std::optional<QString> value);
    QString quickLookURLText() const { return m_quickLookURL.value_or(QString()); }
    void setQuickLookURLText(const QString &value);
    bool isTrashingFiles() const { return m_isTrashingFiles; }
    void setIsTrashingFiles(bool value);
    std::optional<TrashResult> fileResult() const { return m_fileResult; }
    void setFileResult(std::optional<TrashResult> value);
    std::optional<QDateTime> filesScannedAt() const { return m_filesScannedAt; }
    void setFilesScannedAt(std::optional<QDateTime> value);
    const TaskHandle &fileScanTask() const { return m_fileScanTask; }
    void setFileScanTask(TaskHandle task) { m_fileScanTask = std::move(task); }

    // The large-file search, its filtered list and the removal of files.
    Q_INVOKABLE void scanFiles(bool force);
    QList<LargeFile> filteredFiles() const;
    QList<LargeFile> selectedFiles() const;
    Q_INVOKABLE void trashSelectedFiles();
    LargeFileListModel *fileRows() const { return m_fileRows; }
    int filteredFileCount() const { return m_fileRows->count(); }
    QString fileListSummary() const;
    QString fileTableMessage() const;
    int selectedFileCount() const;
    QString selectedFilesCountText() const;
    double selectedFilesMB() const;
    QString selectedFilesSizeText() const;
    QString fileResultKind() const;
    QString fileResultNoteText() const;

    // The large-file screen's acts: a tick, a preview of a row's file or of
    // the one the footer chooses, a step through the listed files, opening
    // a file with the desktop's application for it.
    Q_INVOKABLE void toggleFileSelected(const QString &path);
    Q_INVOKABLE void previewFile(const QString &path);
    std::optional<QString> fileToPreview() const;
    Q_INVOKABLE void previewChosenFile();
    Q_INVOKABLE void stepPreview(int delta);
    int quickLookIndex() const;
    QVariant quickLookFile() const;
    Q_INVOKABLE void openFile(const QString &path);
    Q_INVOKABLE void clearFileResult();
    static QVariantList fileKindOptions();

    // Settings, each written to the store on every assignment.
    ScanSchedule schedule() const { return m_schedule; }
    void setSchedule(ScanSchedule value);
    bool remindWhenReady() const { return m_remindWhenReady; }
    // The user's choice (a toggle, or "Not Now"); it outranks a late
    // answer of the notification service.
    void setRemindWhenReady(bool value);
    bool showInMenuBar() const { return m_showInMenuBar; }
    void setShowInMenuBar(bool value);
    bool alwaysUseTrash() const { return m_alwaysUseTrash; }
    void setAlwaysUseTrash(bool value);
    std::optional<QDateTime> lastScanAt() const { return m_lastScanAt; }
    QDateTime lastScanAtOrInvalid() const { return m_lastScanAt.value_or(QDateTime()); }
    void setLastScanAt(std::optional<QDateTime> value);
    std::optional<QDateTime> remindedAt() const { return m_remindedAt; }
    QDateTime remindedAtOrInvalid() const { return m_remindedAt.value_or(QDateTime()); }
    void setRemindedAt(std::optional<QDateTime> value);
    const TaskHandle &autoScanTask() const { return m_autoScanTask; }
    void setAutoScanTask(TaskHandle task) { m_autoScanTask = std::move(task); }

    // The one removal step of the whole system: moves the targets to the
    // Trash when alwaysUseTrash is on, deletes them otherwise, off the main
    // thread; `done` gets what happened, on the main thread.
    void discard(const QList<RemovalTarget> &targets, std::function<void(const RemovalOutcome &)> done);
    // discard(), then what left the disk since `before` (its paths those of
    // the targets, see FreedSpace), looked at off the main thread.
    void discardAndLook(const QList<RemovalTarget> &targets, const FreedSpace &before,
                        std::function<void(const RemovalOutcome &, const FreedSpace &)> done);
    // Records one removal at the head of the history. `saved` learns, on
    // the main thread, whether the history holding it reached the disk.
    using HistorySaved = std::function<void(bool saved)>;
    void historyEntries(const QString &summary, const QMap<QString, QString> &trashed, HistorySaved saved = {});
    void addHistoryEntry(const HistoryEntry &entry, HistorySaved saved = {});

    // The sweep run. performSweep removes the items (parts inside ignored
    // folders are skipped), prunes the lists and selections, records the
    // history and hands the outcome to `done` on the main thread.
    void performSweep(const QList<CleanupItem> &items, const std::optional<QString> &label,
                      std::function<void(const SweepOutcome &)> done);
    void sweepSelected(const QList<CleanupItem> &items, const std::optional<QString> &label);
    // The screens' entry: CleanupItem values as QML holds them; an empty label is none.
    Q_INVOKABLE void sweepSelected(const QVariantList &items, const QString &label = QString());
    // Returns the ids of every item that left the lists.
    QSet<QString> pruneSweptItems(const QSet<QString> &removedIDs, const QMap<QString, CleanupItem> &updatedItems,
                                  const GoneParts &gone = {});
    QString lastSweptText() const;
    bool sweptToTrash() const { return m_sweptToTrash; }
    void setSweptToTrash(bool value);
    // Something of the last sweep is in the Trash, even if not everything.
    bool sweptSomeToTrash() const { return m_sweptSomeToTrash; }
    void setSweptSomeToTrash(bool value);
    // The file manager's Trash view, else the Trash folder itself.
    Q_INVOKABLE void openTrash();
    // Shows a file or folder selected in the file manager ("Show in Finder").
    Q_INVOKABLE void revealInFinder(const QString &path);
    // Where none of these could show anything, openProblem says so; the
    // app layer clears it on the user's next action.
    QString openProblemText() const;
    QVariantMap openProblemsByPath() const;
    Q_INVOKABLE void clearOpenProblem();

    // The ignore list and the sweep history.
    QStringList ignoredFolders() const { return m_ignoredFolders; }
    // Brings every result list and selection in line with the new list.
    void setIgnoredFolders(const QStringList &folders);
    const QList<HistoryEntry> &history() const { return m_history; }
    void setHistory(QList<HistoryEntry> entries);
    const QMap<QUuid, QString> &restoreProblem() const { return m_restoreProblem; }
    void setRestoreProblem(QMap<QUuid, QString> value);

    // The ignore list: the folder picker (the app layer's) hands its
    // confirmed choice, file URLs or paths, to addIgnoredFolders.
    Q_INVOKABLE void addIgnoredFolders(const QStringList &picked);
    Q_INVOKABLE void removeIgnoredFolder(const QString &path);
    void ignoredFoldersDidChange(const QStringList &oldFolders);
    void applyIgnoreList(const IgnoreList &list);
    // Every result list and selection through the list as it now stands.
    void filterByIgnoreList();

    // The history's put back, off the main thread; putBackFinished follows.
    void putBack(const HistoryEntry &entry);
    Q_INVOKABLE void putBack(const QString &entryId);
    // Asks the disk again which entries can still be put back.
    Q_INVOKABLE void refreshHistoryStates();
    QList<HistoryRow> historyRows() const;
    QVariantList historyRowList() const { return toVariantList(historyRows()); }
    QVariantMap restoreProblemMap() const;

    // The settings form. The chooser's confirmed folders go through
    // addIgnoredFolders; a cancelled chooser changes nothing.
    Q_INVOKABLE void chooseIgnoredFolders();
    // Asks the disk again, off the main thread, which ignored folders are there.
    Q_INVOKABLE void refreshIgnoredFolderStates();
    QList<IgnoredFolderRow> ignoredFolderRows() const;
    QVariantList ignoredFolderRowList() const { return toVariantList(ignoredFolderRows()); }
    QString trashModeNoteText() const { return trashModeNote(m_alwaysUseTrash); }

    // The menu-bar panel's quick sweep.
    MenuBarPhase menuBarPhase() const { return m_menuBarPhase; }
    void setMenuBarPhase(MenuBarPhase value);
    double menuBarSweptMB() const { return m_menuBarSweptMB; }
    void setMenuBarSweptMB(double value);
    const QMap<QString, QString> &menuBarTrashed() const { return m_menuBarTrashed; }
    void setMenuBarTrashed(QMap<QString, QString> value);
    QVariantMap menuBarTrashedMap() const;
    // Whether the last quick sweep's moves to the Trash could not be recorded
    // (told with the phase).
    bool menuBarHistoryUnsaved() const { return m_menuBarHistoryUnsaved; }
    // What the last quick sweep must tell whatever else the panel says.
    QString menuBarWarning() const { return withWarnings(QString(), m_menuBarWarnings); }
    Q_INVOKABLE void menuBarSweep();
    // Puts the quick sweep's items back as the history's put back does (the
    // crumbs and downloads come back to the lists with the next scan).
    Q_INVOKABLE void undoMenuBarSweep();

    // Disk usage.
    const DiskUsage &disk() const { return m_disk; }
    void setDisk(const DiskUsage &value);
    const TaskHandle &diskTask() const { return m_diskTask; }
    Q_INVOKABLE void refreshVolumeFigures();
    Q_INVOKABLE void refreshDisk();

    // The overview: the scanning rows and category cards (one map per
    // category, in declaration order), the texts, and the cards' actions.
    QString totalFoundText() const;
    double scanProgress() const;
    QVariantList scanRows() const;
    QString resultsTitle() const;
    QString resultsSubtitle() const;
    QVariantList categoryCards() const;
    QString freedText() const;
    QString sweepDestinationNote() const;
    QString diskUsedText() const;
    QString diskFreeText() const;
    QString diskFreeSizeText() const;
    QVariantList diskSlices() const;
    bool showsDiskAccessNote() const;
    // A category card's click, by ScanCategory value.
    Q_INVOKABLE void openCategory(int category);
    // "Review & Sweep" on the results card.
    Q_INVOKABLE void openSweepReview();

signals:
    void hasOnboardedChanged();
    void settingsProblemChanged();
    void journalProblemChanged();
    void onboardingStepChanged();
    void fullDiskAccessChanged();
    void notificationStatusChanged();
    void accessWatchTaskChanged();
    void isRequestingNotificationsChanged();
    void selectionChanged();
    void scanPhaseChanged();
    void finishedCategoriesChanged();
    void scanLocationChanged();
    void scannedAtChanged();
    void freedMBChanged();
    void lastSweptAtChanged();
    void crumbItemsChanged();
    void downloadItemsChanged();
    void leftoverItemsChanged();
    void backupItemsChanged();
    void sweepSelectionChanged();
    void expandedSweepItemsChanged();
    void isSweepingChanged();
    void sweepProblemChanged();
    void sweepReviewChanged();
    void sweepNoteChanged();
    void devSectionsChanged();
    void devSelectionChanged();
    void isScanningDeveloperChanged();
    void devReviewChanged();
    void devSweepAbilityChanged();
    void appsChanged();
    void selectedAppChanged();
    void isScanningAppsChanged();
    void selectedAppIDChanged();
    void appQueryChanged();
    void appSortChanged();
    void excludedAppPartsChanged();
    void isUninstallingChanged();
    void uninstallResultChanged();
    void appsScannedAtChanged();
    void storagePathChanged();
    void storageHoverChanged();
    void storageFoldersChanged();
    void storageSystemBytesChanged();
    void isScanningStorageChanged();
    void storageSkippedProtectedChanged();
    void storageScannedAtChanged();
    void filesChanged();
    void isScanningFilesChanged();
    void fileMinMBChanged();
    void fileMinMonthsChanged();
    void fileKindChanged();
    void fileSelectionChanged();
    void focusedFileIDChanged();
    void quickLookURLChanged();
    void isTrashingFilesChanged();
    void fileResultChanged();
    void fileResultNoteChanged();
    void filesScannedAtChanged();
    void scheduleChanged();
    void remindWhenReadyChanged();
    void showInMenuBarChanged();
    void alwaysUseTrashChanged();
    void lastScanAtChanged();
    void remindedAtChanged();
    void ignoredFoldersChanged();
    void historyChanged();
    void restoreProblemChanged();
    void menuBarPhaseChanged();
    void menuBarSweptMBChanged();
    void menuBarTrashedChanged();
    void diskChanged();
    void openProblemChanged();
    void devFooterNoteChanged();
    // The sweep run, the history and put back.
    void lastSweptTextChanged();
    void sweptToTrashChanged();
    void historyRowsChanged();
    void putBackFinished(const QString &entryId);
    // The settings form.
    void ignoredFolderRowsChanged();

    // Scan orchestration.
    void foundChanged();
    // The storage map's root or trail.
    void storageMapChanged();
    // Large files: the filtered rows or the selection within them.
    void fileListChanged();
    void quickLookIndexChanged();
    // The overview: its rows, cards and header, and the disk card's note.
    void overviewChanged();
    void diskNoteChanged();

    // The uninstaller screen.
    void appGridChanged();
    void selectedAppRunningChanged();
    void quitConfirmationNeeded(const QString &path);

private:
    // Opening and showing with the desktop: each request has its round, and
    // only the last one's answer is told.
    struct OpenProblem {
        QString about;  // the path it is about
        QString sentence;
    };
    quint64 beginOpening();
    void openTrashByURL(quint64 round);
    void openInBackground(quint64 round, const QUrl &url, const QString &about, const QString &problem);
    void showOpenProblem(quint64 round, const QString &about, const QString &sentence);
    void connectOpeningNotices();
    void checkSettingsCanBeSaved();
    void loadSettings(const StoredSettings &stored);
    void connectDerivedNotices();
    KeyValueStore &store() const { return *m_services.settings; }
    QThreadPool &diskPool() const { return *m_diskPool; }
    QThreadPool &toolPool() const { return *m_toolPool; }
    void appendFoundPaths(ScanCategory category, const QList<LargeFile> &stale, QList<SizedPath> &into) const;
    // Sums over the findings of a scope: categories, and the sweep items
    // ever chosen for the user (those whose safety is not "review").
    static quint32 categoryScope(ScanCategory category);
    static constexpr quint32 readyScope = 1u << 8;
    qint64 foundBytes(quint32 scope) const;

    void assignRemindWhenReady(bool value);
    void refreshAfterAccessChange(PermissionStatus previous);
    void watchAccessRound(const TaskHandle &task, int round);
    void applyNotificationAnswer(PermissionStatus status, quint64 choiceAtRequest);
    void finishDiskRun(const TaskHandle &task, const std::shared_ptr<DiskRun> &run);

    // The uninstaller.
    void connectAppListNotices();
    void appListInputsChanged();
    void takeInspectedApp(const TaskHandle &task, const std::shared_ptr<AppScanRun> &run,
                          std::optional<InstalledApp> app);
    void finishAppScan(const TaskHandle &task, const std::shared_ptr<AppScanRun> &run);
    void appendScannedApp(const InstalledApp &app);
    void pollQuitRequests(const std::shared_ptr<QuitRequests> &requests, int sleeps,
                          std::function<void(bool)> done);
    void unloadAndDiscard(const std::shared_ptr<UninstallRun> &run);
    void finishUninstall(const std::shared_ptr<UninstallRun> &run, const RemovalOutcome &outcome,
                         const FreedSpace &space);
    void updateAppsAfterRemoval(const InstalledApp &app, const QList<AppPart> &removed);

    // The uninstaller screen.
    void connectUninstallerNotices();
    void lookWhetherRunning(const InstalledApp &app, std::function<void(bool)> done);

    // The sweep run, the history and put back, the quick sweep.
    void connectRemovalNotices();
    // The settings form.
    void connectSettingsFormNotices();
    void checkDayChange();
    void finishSweep(const std::optional<QString> &label, const QList<CleanupItem> &swept, const SweepTally &tally,
                     const std::function<void(const SweepOutcome &)> &done);
    void pruneGoneFiles(const GoneParts &gone);
    void loadHistory();
    void foldLeftJournals(const QSet<QUuid> &recorded);
    void saveHistory(HistorySaved saved);
    std::optional<QUuid> recordedJournal(const QMap<QString, QString> &trashed);
    void startPutBack(std::optional<QUuid> entryId, TrashMap pairs, bool undo);
    void finishPutBack(const std::optional<QUuid> &entryId, const TrashMap &pairs,
                       const PutBackTally &tally, bool undo);

    // Scan orchestration.
    void connectScanNotices();
    void runLocationTicker();
    void tickLocation(const TaskHandle &ticker, int next);
    void startScanChildren(const std::shared_ptr<ScanRun> &run);
    void scanLeftoverItems(const TaskHandle &task, std::function<void()> done);
    void rescanLargeFiles(const TaskHandle &task, std::function<void()> done);
    void scanBackupItems(const TaskHandle &task, std::function<void()> done);
    void runDeveloperScan(const TaskHandle &task, std::function<void()> done);
    void waitForDeveloperScan(const TaskHandle &task, const TaskHandle &awaited,
                              std::function<void()> done);
    void finishScan(const std::shared_ptr<ScanRun> &run);
    void remindIfReady();
    void postReminder(double megabytes);
    // The ignore list with where each ignored folder really is, as last asked.
    IgnoreList currentIgnoreList() const;
    // The ignored folders as their entries mean them, home placed.
    QStringList meantIgnoredFolders() const;
    void resolveIgnoredFolders();

    // The storage map.
    void connectStorageNotices();
    void finishStorageRun(const TaskHandle &task, const std::shared_ptr<StorageRun> &run);

    // The overview.
    void connectOverviewNotices();

    // The developer files screen.
    void connectDeveloperNotices();
    // The sweep review: its rows follow the lists; a list replaced under a
    // selection keeps only the ticks whose finding is still the same.
    void setUpSweepRows();
    const QList<CleanupItem> &sweepList(int group) const;
    SweepLists sweepLists() const;
    void replaceSweepList(QList<CleanupItem> &list, QList<CleanupItem> items, void (AppState::*changed)());

    // Large files.
    void setUpFileRows();
    void refreshFileRows();
    void takeFoundFiles(const TaskHandle &task, const std::shared_ptr<FileSearch> &search,
                        QList<LargeFile> found);
    void finishFileRemoval(const QList<LargeFile> &selected, const RemovalOutcome &outcome, const FreedSpace &space);

    AppServices m_services;
    std::unique_ptr<QThreadPool> m_diskPool;  // scanners that walk the disk
    std::unique_ptr<QThreadPool> m_toolPool;  // work that waits on tools or services

    bool m_hasOnboarded = false;
    QString m_settingsProblem;
    QString m_historyProblem;
    QString m_journalProblem;
    OnboardingStep m_onboardingStep = OnboardingStep::welcome;
    PermissionStatus m_fullDiskAccess = PermissionStatus::notDetermined;
    PermissionStatus m_notificationStatus = PermissionStatus::notDetermined;
    TaskHandle m_accessWatchTask;
    TaskHandle m_notificationRequest;
    quint64 m_reminderChoices = 0;  // counts the user's own reminder choices
    quint64 m_requestedChoice = 0;  // the choice that the last turn-on was

    std::optional<SidebarItem> m_selection = SidebarItem::overview;

    ScanPhase m_scanPhase = ScanPhase::idle;
    QSet<ScanCategory> m_finishedCategories;
    QString m_scanLocation;
    std::optional<QDateTime> m_scannedAt;
    double m_freedMB = 0;
    TaskHandle m_scanTask;
    TaskHandle m_locationTask;
    TaskHandle m_developerRun;  // the task of the developer scan under way

    std::optional<QDateTime> m_lastSweptAt;
    QList<CleanupItem> m_crumbItems;
    QList<CleanupItem> m_downloadItems;
    QList<CleanupItem> m_leftoverItems;
    QList<CleanupItem> m_backupItems;
    QSet<QString> m_sweepSelection;
    QSet<QString> m_expandedSweepItems;
    bool m_isSweeping = false;
    std::optional<QString> m_sweepProblem;
    std::optional<QList<DevSection>> m_devSections;
    mutable QHash<quint64, qint64> m_foundBytes;  // sums kept until a list changes (foundBytes)
    QSet<QString> m_devSelection;
    bool m_isScanningDeveloper = false;

    QList<InstalledApp> m_apps;
    bool m_isScanningApps = false;
    std::optional<QString> m_selectedAppID;
    QString m_appQuery;
    AppSort m_appSort = AppSort::size;
    QSet<QString> m_excludedAppParts;
    bool m_isUninstalling = false;
    std::optional<UninstallResult> m_uninstallResult;
    std::optional<QDateTime> m_appsScannedAt;
    TaskHandle m_appScanTask;
    AppListModel *m_appList = nullptr;  // the visible applications, for the grid
    bool m_appendingApp = false;         // the grid already has the appended row

    // The uninstaller screen: the last look at whether the chosen
    // application runs, which application it was for, and its round.
    bool m_selectedAppRunning = false;
    QString m_runningLookPath;
    quint64 m_runningLookRound = 0;
    bool m_lookingBeforeUninstall = false;

    QStringList m_storagePath;
    std::optional<QString> m_storageHover;
    QList<StorageNode> m_storageFolders;
    std::optional<qint64> m_storageSystemBytes;
    bool m_isScanningStorage = false;
    bool m_storageSkippedProtected = false;
    std::optional<QDateTime> m_storageScannedAt;
    TaskHandle m_storageTask;

    QList<LargeFile> m_files;
    bool m_isScanningFiles = false;
    double m_fileMinMB = 500.0;
    int m_fileMinMonths = 0;
    std::optional<FileKind> m_fileKind;
    QSet<QString> m_fileSelection;
    std::optional<QString> m_focusedFileID;
    std::optional<QString> m_quickLookURL;
    bool m_isTrashingFiles = false;
    std::optional<TrashResult> m_fileResult;
    std::optional<QDateTime> m_filesScannedAt;
    TaskHandle m_fileScanTask;
    LargeFileListModel *m_fileRows = nullptr;  // owned as a child
    SweepReviewModel *m_sweepRows = nullptr;   // owned as a child

    ScanSchedule m_schedule = ScanSchedule::weekly;
    bool m_remindWhenReady = true;
    bool m_showInMenuBar = true;
    bool m_alwaysUseTrash = true;
    std::optional<QDateTime> m_lastScanAt;
    std::optional<QDateTime> m_remindedAt;
    TaskHandle m_autoScanTask;

    QStringList m_ignoredFolders;
    QHash<QString, IgnoredPlace> m_ignoredPlaces;  // by entry: where each ignored folder is, which folder
    quint64 m_ignoredTargetRound = 0;
    QList<HistoryEntry> m_history;
    QMap<QUuid, QString> m_restoreProblem;

    MenuBarPhase m_menuBarPhase = MenuBarPhase::idle;
    double m_menuBarSweptMB = 0;
    QMap<QString, QString> m_menuBarTrashed;

    // The sweep run, the history and put back, the quick sweep.
    bool m_sweptToTrash = false;
    bool m_sweptSomeToTrash = false;
    QDate m_watchedDay;
    QHash<QUuid, HistoryEntry::PutBackState> m_historyStates;  // the disk's last answers
    quint64 m_historyStateRound = 0;
    QSet<QUuid> m_puttingBack;
    std::optional<QUuid> m_menuBarEntry;  // the entry the last quick sweep recorded
    bool m_menuBarHistoryUnsaved = false;
    QStringList m_menuBarWarnings;
    std::shared_ptr<HistoryStore> m_historyStore;
    QList<std::weak_ptr<MoveJournal>> m_journals;  // of removals not yet recorded
    QHash<QString, QString> m_trashVolumes;        // Trash folder at a mount's top: its file system

    // The settings form.
    QSet<QString> m_missingFolders;  // the disk's last answer
    quint64 m_folderStateRound = 0;

    DiskUsage m_disk;
    TaskHandle m_diskTask;

    std::optional<OpenProblem> m_openProblem;
    quint64 m_openingRound = 0;
};

} // namespace tidwick
