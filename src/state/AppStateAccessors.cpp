// The plain setters: store the value and tell readers only when it changed
// (lists of results tell them on every assignment).
#include "state/AppState.h"

#include "model/PropertyChange.h"

#include <algorithm>

namespace tidwick {

namespace {

// A QSet keeps no order, so every list handed out from one of these sets is sorted and reads the
// same each time: {"b", "a"} gives ["a", "b"], and an empty set gives an empty list.
QStringList sortedList(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return list;
}

// Duplicates collapse and order is lost, so ["b", "a", "a"] and ["a", "b"] give the same set.
QSet<QString> setOf(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

// An empty text stands for no value, so a caller that only has strings can clear an optional by
// passing "". For example, setSelectedAppIDText("") leaves no application chosen.
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

void AppState::setNotificationStatus(PermissionStatus value)
{
    changeProperty(this, m_notificationStatus, value, &AppState::notificationStatusChanged);
}

void AppState::setAccessWatchTask(TaskHandle task)
{
    changeProperty(this, m_accessWatchTask, task, &AppState::accessWatchTaskChanged);
}

void AppState::setScanPhase(ScanPhase value)
{
    changeProperty(this, m_scanPhase, value, &AppState::scanPhaseChanged);
}

void AppState::setFinishedCategories(QSet<ScanCategory> value)
{
    changeProperty(this, m_finishedCategories, value, &AppState::finishedCategoriesChanged);
}

void AppState::setScanLocation(const QString &value)
{
    changeProperty(this, m_scanLocation, value, &AppState::scanLocationChanged);
}

void AppState::setScannedAt(std::optional<QDateTime> value)
{
    changeProperty(this, m_scannedAt, value, &AppState::scannedAtChanged);
}

void AppState::setFreedMB(double value)
{
    changeProperty(this, m_freedMB, value, &AppState::freedMBChanged);
}

void AppState::setCrumbItems(QList<CleanupItem> items)
{
    // The four result lists of the sweep screen all go through replaceSweepList, each with its own
    // signal.
    replaceSweepList(m_crumbItems, std::move(items), &AppState::crumbItemsChanged);
}

void AppState::setDownloadItems(QList<CleanupItem> items)
{
    replaceSweepList(m_downloadItems, std::move(items), &AppState::downloadItemsChanged);
}

void AppState::setLeftoverItems(QList<CleanupItem> items)
{
    replaceSweepList(m_leftoverItems, std::move(items), &AppState::leftoverItemsChanged);
}

void AppState::setBackupItems(QList<CleanupItem> items)
{
    replaceSweepList(m_backupItems, std::move(items), &AppState::backupItemsChanged);
}

void AppState::setSweepSelection(QSet<QString> value)
{
    changeProperty(this, m_sweepSelection, value, &AppState::sweepSelectionChanged);
}

QStringList AppState::sweepSelectionList() const
{
    return sortedList(m_sweepSelection);
}

void AppState::setSweepSelectionList(const QStringList &ids)
{
    // Goes through setSweepSelection, so the set's change check applies: the same ids in another
    // order, or with repeats, emit nothing. The other list setters below work the same way.
    setSweepSelection(setOf(ids));
}

void AppState::setExpandedSweepItems(QSet<QString> value)
{
    changeProperty(this, m_expandedSweepItems, value, &AppState::expandedSweepItemsChanged);
}

QStringList AppState::expandedSweepItemList() const
{
    return sortedList(m_expandedSweepItems);
}

void AppState::setExpandedSweepItemList(const QStringList &ids)
{
    setExpandedSweepItems(setOf(ids));
}

void AppState::setIsSweeping(bool value)
{
    changeProperty(this, m_isSweeping, value, &AppState::isSweepingChanged);
}

void AppState::setSweepProblem(std::optional<QString> value)
{
    changeProperty(this, m_sweepProblem, value, &AppState::sweepProblemChanged);
}

// Assigns and emits even when the sections are equal, and empties m_foundBytes with them. setFiles
// does the same, so a new list never sits beside what m_foundBytes held for the old one.
void AppState::setDevSections(std::optional<QList<DevSection>> sections)
{
    m_devSections = std::move(sections);
    m_foundBytes.clear();
    emit devSectionsChanged();
}

QVariant AppState::devSectionList() const
{
    // Having no sections gives an invalid QVariant, while an empty list of sections gives a valid
    // one holding an empty list, so a reader can tell the two apart.
    return m_devSections ? QVariant(toVariantList(*m_devSections)) : QVariant();
}

void AppState::setDevSelection(QSet<QString> value)
{
    changeProperty(this, m_devSelection, value, &AppState::devSelectionChanged);
}

QStringList AppState::devSelectionList() const
{
    return sortedList(m_devSelection);
}

void AppState::setDevSelectionList(const QStringList &ids)
{
    setDevSelection(setOf(ids));
}

void AppState::setIsScanningDeveloper(bool value)
{
    changeProperty(this, m_isScanningDeveloper, value, &AppState::isScanningDeveloperChanged);
}

// Emits on every assignment. The appsChanged handler set up in connectAppListNotices resyncs the
// grid unless appendScannedApp has set m_appendingApp, because that method has already placed its
// one new row itself.
void AppState::setApps(QList<InstalledApp> apps)
{
    m_apps = std::move(apps);
    emit appsChanged();
}

void AppState::setIsScanningApps(bool value)
{
    changeProperty(this, m_isScanningApps, value, &AppState::isScanningAppsChanged);
}

void AppState::setSelectedAppID(std::optional<QString> value)
{
    changeProperty(this, m_selectedAppID, value, &AppState::selectedAppIDChanged);
}

void AppState::setSelectedAppIDText(const QString &value)
{
    // An empty path clears the choice, and selectedApp then falls back to the grid's first row.
    setSelectedAppID(nonEmpty(value));
}

void AppState::setAppQuery(const QString &value)
{
    changeProperty(this, m_appQuery, value, &AppState::appQueryChanged);
}

void AppState::setAppSort(AppSort value)
{
    changeProperty(this, m_appSort, value, &AppState::appSortChanged);
}

void AppState::setExcludedAppParts(QSet<QString> value)
{
    changeProperty(this, m_excludedAppParts, value, &AppState::excludedAppPartsChanged);
}

QStringList AppState::excludedAppPartList() const
{
    return sortedList(m_excludedAppParts);
}

void AppState::setExcludedAppPartList(const QStringList &paths)
{
    setExcludedAppParts(setOf(paths));
}

void AppState::setIsUninstalling(bool value)
{
    changeProperty(this, m_isUninstalling, value, &AppState::isUninstallingChanged);
}

void AppState::setUninstallResult(std::optional<UninstallResult> value)
{
    changeProperty(this, m_uninstallResult, value, &AppState::uninstallResultChanged);
}

void AppState::setAppsScannedAt(std::optional<QDateTime> value)
{
    changeProperty(this, m_appsScannedAt, value, &AppState::appsScannedAtChanged);
}

void AppState::setStoragePath(const QStringList &value)
{
    changeProperty(this, m_storagePath, value, &AppState::storagePathChanged);
}

void AppState::setStorageHover(std::optional<QString> value)
{
    changeProperty(this, m_storageHover, value, &AppState::storageHoverChanged);
}

void AppState::setStorageHoverText(const QString &value)
{
    setStorageHover(nonEmpty(value));
}

void AppState::setStorageFolders(QList<StorageNode> folders)
{
    m_storageFolders = std::move(folders);
    // Like setApps, this assigns and emits every time without comparing.
    emit storageFoldersChanged();
}

void AppState::setStorageSystemBytes(std::optional<qint64> value)
{
    changeProperty(this, m_storageSystemBytes, value, &AppState::storageSystemBytesChanged);
}

void AppState::setIsScanningStorage(bool value)
{
    changeProperty(this, m_isScanningStorage, value, &AppState::isScanningStorageChanged);
}

void AppState::setStorageSkippedProtected(bool value)
{
    changeProperty(this, m_storageSkippedProtected, value, &AppState::storageSkippedProtectedChanged);
}

void AppState::setStorageScannedAt(std::optional<QDateTime> value)
{
    changeProperty(this, m_storageScannedAt, value, &AppState::storageScannedAtChanged);
}

void AppState::setFiles(QList<LargeFile> files)
{
    // As in setDevSections, the new list also empties m_foundBytes before readers hear of it.
    m_files = std::move(files);
    m_foundBytes.clear();
    emit filesChanged();
}

void AppState::setIsScanningFiles(bool value)
{
    changeProperty(this, m_isScanningFiles, value, &AppState::isScanningFilesChanged);
}

void AppState::setFileMinMB(double value)
{
    changeProperty(this, m_fileMinMB, value, &AppState::fileMinMBChanged);
}

void AppState::setFileMinMonths(int value)
{
    changeProperty(this, m_fileMinMonths, value, &AppState::fileMinMonthsChanged);
}

void AppState::setFileKind(std::optional<FileKind> value)
{
    changeProperty(this, m_fileKind, value, &AppState::fileKindChanged);
}

QVariant AppState::fileKindValue() const
{
    // Hands the kind out as its int, or as an invalid QVariant when m_fileKind holds none.
    return m_fileKind ? QVariant(int(*m_fileKind)) : QVariant();
}

void AppState::setFileKindValue(const QVariant &value)
{
    // The reverse of fileKindValue, checked at each step. An invalid or null QVariant, one toInt
    // can't read (ok stays false, as for "abc"), or an int that matches no entry of allFileKinds
    // all give nullopt. This way only a listed kind is ever stored.
    bool ok = false;
    const int raw = value.toInt(&ok);
    const bool known = value.isValid() && !value.isNull() && ok
                       && std::find(allFileKinds.begin(), allFileKinds.end(), FileKind(raw))
                              != allFileKinds.end();
    // An unknown value clears the filter rather than being ignored, so any unreadable input drops
    // the kind chosen before.
    setFileKind(known ? std::optional<FileKind>(FileKind(raw)) : std::nullopt);
}

void AppState::setFileSelection(QSet<QString> value)
{
    changeProperty(this, m_fileSelection, value, &AppState::fileSelectionChanged);
}

QStringList AppState::fileSelectionList() const
{
    return sortedList(m_fileSelection);
}

void AppState::setFileSelectionList(const QStringList &paths)
{
    setFileSelection(setOf(paths));
}

void AppState::setFocusedFileID(std::optional<QString> value)
{
    changeProperty(this, m_focusedFileID, value, &AppState::focusedFileIDChanged);
}

void AppState::setFocusedFileIDText(const QString &value)
{
    // As with the other Text setters, "" stores nullopt rather than an empty id.
    setFocusedFileID(nonEmpty(value));
}

void AppState::setQuickLookURL(std::optional<QString> value)
{
    changeProperty(this, m_quickLookURL, value, &AppState::quickLookURLChanged);
}

void AppState::setQuickLookURLText(const QString &value)
{
    setQuickLookURL(nonEmpty(value));
}

void AppState::setIsTrashingFiles(bool value)
{
    changeProperty(this, m_isTrashingFiles, value, &AppState::isTrashingFilesChanged);
}

void AppState::setFileResult(std::optional<TrashResult> value)
{
    changeProperty(this, m_fileResult, value, &AppState::fileResultChanged);
}

void AppState::setFilesScannedAt(std::optional<QDateTime> value)
{
    changeProperty(this, m_filesScannedAt, value, &AppState::filesScannedAtChanged);
}

// The map is keyed by history entry id and compared whole. finishPutBack copies it, adds or
// removes one entry and sets it back, so this emits only when some sentence really changed.
void AppState::setRestoreProblem(QMap<QUuid, QString> value)
{
    changeProperty(this, m_restoreProblem, value, &AppState::restoreProblemChanged);
}

void AppState::setMenuBarPhase(MenuBarPhase value)
{
    changeProperty(this, m_menuBarPhase, value, &AppState::menuBarPhaseChanged);
}

void AppState::setMenuBarSweptMB(double value)
{
    changeProperty(this, m_menuBarSweptMB, value, &AppState::menuBarSweptMBChanged);
}

// finishPutBack empties this map and sets the phase to idle as soon as a put-back's pairs contain
// any of its keys.
void AppState::setMenuBarTrashed(QMap<QString, QString> value)
{
    changeProperty(this, m_menuBarTrashed, value, &AppState::menuBarTrashedChanged);
}

} // namespace tidwick
