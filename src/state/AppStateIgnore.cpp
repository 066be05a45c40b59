// The ignore list: adding and removing folders, and what a change does at
// once to the results on screen.
#include "state/AppState.h"

#include "state/Background.h"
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

IgnoreList AppState::currentIgnoreList() const
{
    return IgnoreList(m_ignoredFolders, m_services.env.home, m_ignoredPlaces);
}

QStringList AppState::meantIgnoredFolders() const
{
    return meantFolders(m_ignoredFolders, m_services.env.home);
}

// Every change filters what is on screen with the new list, and again once
// it is known where its folders really are. When a folder left the list,
// the application and large-file lists are also measured afresh on their
// next visit, where its contents can show again.
void AppState::ignoredFoldersDidChange(const QStringList &oldFolders)
{
    filterByIgnoreList();
    resolveIgnoredFolders();
    const bool shrank = std::any_of(oldFolders.begin(), oldFolders.end(),
                                    [&](const QString &old) { return !m_ignoredFolders.contains(old); });
    if (shrank) {
        setAppsScannedAt(std::nullopt);
        setFilesScannedAt(std::nullopt);
    }
}

void AppState::filterByIgnoreList()
{
    applyIgnoreList(currentIgnoreList());
    QSet<QString> valid = idsOf(allSweepItems());
    valid.unite(idsOf(allDevItems()));
    setSweepSelection(QSet<QString>(m_sweepSelection).intersect(valid));
    setDevSelection(QSet<QString>(m_devSelection).intersect(valid));
    QSet<QString> filePaths;
    for (const LargeFile &file : m_files)
        filePaths.insert(file.url);
    setFileSelection(QSet<QString>(m_fileSelection).intersect(filePaths));
}

// An ignored folder may be a link (or have one above it), or be reached by
// another path (a bind mount): it covers what it leads to, and the same
// folder wherever it shows. Where each one really is, and which folder it
// is, is asked off the main thread.
void AppState::resolveIgnoredFolders()
{
    const quint64 round = ++m_ignoredTargetRound;
    runInBackground(toolPool(), this,
                    [entries = m_ignoredFolders, home = m_services.env.home] { return ignoredPlaces(entries, home); },
                    [this, round](const QHash<QString, IgnoredPlace> &places) {
        if (round != m_ignoredTargetRound || places == m_ignoredPlaces)
            return;
        m_ignoredPlaces = places;
        filterByIgnoreList();
    });
}

void AppState::applyIgnoreList(const IgnoreList &list)
{
    setCrumbItems(list.filterItems(m_crumbItems));
    setDownloadItems(list.filterItems(m_downloadItems));
    setLeftoverItems(list.filterItems(m_leftoverItems));
    setBackupItems(list.filterItems(m_backupItems));
    setDevSections(m_devSections ? std::optional(list.filterSections(*m_devSections)) : std::nullopt);
    setApps(list.filterApps(m_apps));
    setFiles(list.filterFiles(m_files));
}

} // namespace tidwick
