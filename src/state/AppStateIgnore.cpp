// The ignore list: adding and removing folders, and what a change does at
// once to the results on screen.
#include "state/AppState.h"

#include "state/IgnoreRules.h"
#include "state/SweepReview.h"

namespace tidwick {

void AppState::addIgnoredFolders(const QStringList &picked)
{
    const QStringList folders = withAddedFolders(m_ignoredFolders, picked);
    if (folders != m_ignoredFolders)
        setIgnoredFolders(folders);
}

void AppState::removeIgnoredFolder(const QString &path)
{
    QStringList folders = m_ignoredFolders;
    folders.removeAll(path);
    setIgnoredFolders(folders);
}

// Every change filters what is on screen with the new list. When a folder
// left the list, the application and large-file lists are also measured
// afresh on their next visit, where its contents can show again.
void AppState::ignoredFoldersDidChange(const QStringList &oldFolders)
{
    applyIgnoreList(IgnoreList(m_ignoredFolders));
    QSet<QString> valid = idsOf(allSweepItems());
    valid.unite(idsOf(allDevItems()));
    setSweepSelection(QSet<QString>(m_sweepSelection).intersect(valid));
    setDevSelection(QSet<QString>(m_devSelection).intersect(valid));
    QSet<QString> filePaths;
    for (const LargeFile &file : m_files)
        filePaths.insert(file.url);
    setFileSelection(QSet<QString>(m_fileSelection).intersect(filePaths));

    const bool shrank = std::any_of(oldFolders.begin(), oldFolders.end(),
                                    [&](const QString &old) { return !m_ignoredFolders.contains(old); });
    if (shrank) {
        setAppsScannedAt(std::nullopt);
        setFilesScannedAt(std::nullopt);
    }
}

void AppState::applyIgnoreList(const IgnoreList &list)
{
    setCrumbItems(list.filterItems(m_crumbItems));
    setDownloadItems(list.filterItems(m_downloadItems));
    setLeftoverItems(list.filterItems(m_leftoverItems));
    setBackupItems(list.filterItems(m_backupItems));
    setDevSections(m_devSections ? std::optional(list.filterSections(*m_devSections)) : std::nullopt);
    setApps(list.filterApps(m_apps));
    QList<LargeFile> files;
    for (const LargeFile &file : m_files)
        if (!list.contains(file.url))
            files.append(file);
    setFiles(files);
}

} // namespace tidwick
