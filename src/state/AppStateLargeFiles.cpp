// The large-file search, the filtered list the table shows and the
// removal of the selected files.
#include "state/AppState.h"

#include "model/Formatters.h"
#include "model/IgnoreList.h"
#include "scan/RealPlaces.h"
#include "state/Background.h"
#include "state/FreedSpace.h"
#include "state/LargeFileRules.h"
#include "state/ScanRules.h"

#include <QThread>
#include <cerrno>
#include <sys/stat.h>

namespace tidwick {

// One search: what the roots found so far, and how many have yet to report.
struct FileSearch {
    // Searches each large-file root off the main thread and gathers the answers in a shared
    // FileSearch until every root has reported. It then stores the list, filtered by the ignore
    // list, and stamps the scan time. The table model mirrors those files through the size, age
    // and kind filters. Selection counts, summaries and the preview all read its rows, so they
    // follow only what is listed. Removal reads the disk before and after discarding the ticked
    // files, drops from the list what actually went, and writes a history entry before the result
    // shows.
    QList<LargeFile> collected;
    // Set when the list was empty as the search began. Only then do findings join the list root by
    // root instead of all at once at the end.
    bool wasEmpty = false;
    // Roots still to report. It is at least 1, so a search with no roots still ends through its
    // one queued call.
    qsizetype pending = 0;
};

namespace {

// A scan that finished less than five minutes ago is not repeated unless forced.
constexpr qint64 rescanWindowMs = 300'000;

// The paths something was at before the removal, with what removing it freed.
QHash<QString, qint64> freedByPath(const FreedSpace &space)
{
    QHash<QString, qint64> freed;
    // The paths, places and freed figures are parallel lists sharing one index. A path absent
    // before the removal gets no entry, so it counts as freeing nothing.
    for (qsizetype i = 0; i < space.paths().size(); ++i)
        if (space.places().at(i).presentBefore)
            freed.insert(space.paths().at(i), space.freed().at(i));
    return freed;
}

QSet<QString> presentAfter(const FreedSpace &space)
{
    QSet<QString> present;
    for (qsizetype i = 0; i < space.paths().size(); ++i)
        if (space.places().at(i).presentAfter && !space.places().at(i).moved)  // else what stands there is new
            present.insert(space.paths().at(i));
    return present;
}

} // namespace

void AppState::setUpFileRows()
{
    // The model is given a clock so that age filtering measures against the present. It is a child
    // of this state.
    m_fileRows = new LargeFileListModel([this] { return now(); }, m_services.env.home, this);
    // Any change to the files or to a filter rebuilds the rows.
    for (auto changed : {&AppState::filesChanged, &AppState::fileMinMBChanged,
                         &AppState::fileMinMonthsChanged, &AppState::fileKindChanged})
        connect(this, changed, this, &AppState::refreshFileRows);
    connect(this, &AppState::fileSelectionChanged, this, [this] {
        m_fileRows->setSelection(m_fileSelection);
        emit fileListChanged();
    });
    connect(this, &AppState::focusedFileIDChanged, this, [this] { m_fileRows->setFocused(m_focusedFileID); });
    connect(this, &AppState::isScanningFilesChanged, this, &AppState::fileListChanged);
    connect(this, &AppState::quickLookURLChanged, this, &AppState::quickLookIndexChanged);
}

void AppState::refreshFileRows()
{
    m_fileRows->setRows(filteredFiles());
    // The preview shows listed files only: one that left the list (removed,
    // or hidden by a filter) is no longer previewed.
    if (m_quickLookURL && m_fileRows->indexOf(*m_quickLookURL) < 0)
        setQuickLookURL(std::nullopt);
    emit fileListChanged();
    emit quickLookIndexChanged();
}

void AppState::scanFiles(bool force)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_isScanningFiles)
        return;
    // A stamp in the future counts as recent too.
    if (!force && m_filesScannedAt && m_filesScannedAt->msecsTo(now()) < rescanWindowMs)
        return;
    // The ignored folders go to every search, and roots lying inside one are dropped altogether.
    const QStringList excluded = meantIgnoredFolders();
    const QStringList roots = rootsOutside(m_services.scanners.largeFileSearchRoots(m_services.env), excluded);
    auto search = std::make_shared<FileSearch>();
    search->wasEmpty = m_files.isEmpty();
    search->pending = std::max<qsizetype>(roots.size(), 1);
    setIsScanningFiles(true);
    const TaskHandle task = makeTask();
    m_fileScanTask = task;

    // With no roots, the finish is posted as a queued call. The flag is already set, so it clears
    // asynchronously as usual, and the list becomes empty.
    if (roots.isEmpty()) {
        QMetaObject::invokeMethod(this, [this, task, search] { takeFoundFiles(task, search, {}); },
                                  Qt::QueuedConnection);
        return;
    }
    // Each root is its own disk-pool job sharing one stop token. Its findings pass through
    // withRealPlaces before they come back.
    for (const QString &root : roots) {
        runInBackground(
            diskPool(), this,
            [env = m_services.env, find = m_services.scanners.largeFiles, root, excluded,
             stop = task->stopToken()] { return withRealPlaces(find(env, root, excluded, stop)); },
            [this, task, search](QList<LargeFile> found) { takeFoundFiles(task, search, std::move(found)); });
    }
}

void AppState::takeFoundFiles(const TaskHandle &task, const std::shared_ptr<FileSearch> &search,
                              QList<LargeFile> found)
{
    // Every answer is kept, even after cancellation, so the final list is the union of all roots.
    search->collected.append(found);
    // A list that starts empty grows root by root.
    if (search->wasEmpty && !task->isCancelled()) {
        found = currentIgnoreList().filterFiles(found);
        if (!found.isEmpty())
            setFiles(m_files + found);
    }
    // With three roots, pending goes 3, 2, 1, 0, and only the third answer gets past here.
    if (--search->pending > 0)
        return;
    if (!task->isCancelled()) {
        // The final list replaces the growing one and is filtered by the ignore list as it stands
        // now, which may have changed during the scan. Ticks on files no longer present are
        // dropped.
        setFiles(currentIgnoreList().filterFiles(search->collected));
        QSet<QString> present;
        for (const LargeFile &file : std::as_const(m_files))
            present.insert(file.url);
        setFileSelection(m_fileSelection & present);
        setFilesScannedAt(now());
    }
    // A cancelled search still clears the flag and finishes its task, but leaves the list and the
    // stamp as they were.
    setIsScanningFiles(false);
    task->finish();
}

QList<LargeFile> AppState::filteredFiles() const
{
    return filterLargeFiles(m_files, {m_fileMinMB, m_fileMinMonths, m_fileKind}, now());
}

QList<LargeFile> AppState::selectedFiles() const
{
    // Only ticked files visible under the current filters count. A tick hidden by a filter stays
    // in the set but is not removed.
    return selectedLargeFiles(filteredFiles(), m_fileSelection);
}

void AppState::trashSelectedFiles()
{
    const QList<LargeFile> selected = selectedFiles();
    if (selected.isEmpty() || m_isTrashingFiles)
        return;
    setIsTrashingFiles(true);
    setFileResult(std::nullopt);
    QStringList paths;
    QList<RemovalTarget> targets;
    for (const LargeFile &file : selected) {
        paths.append(file.url);
        targets.append({file.url, file.identity});
    }
    // What went is read from the disk before and after, not taken from the
    // outcome: a file deleted meanwhile frees nothing now, one that changed
    // since the scan frees the size it had, and one linked from elsewhere
    // frees nothing.
    runInBackground(toolPool(), this, [paths] { return FreedSpace::before(paths); },
                    [this, selected, targets](const FreedSpace &before) {
        // Once the first reading is back, the files are discarded and the disk is read again. The
        // finish gets both the outcome and that reading.
        discardAndLook(targets, before, [this, selected](const RemovalOutcome &outcome, const FreedSpace &after) {
            finishFileRemoval(selected, outcome, after);
        });
    });
}

void AppState::finishFileRemoval(const QList<LargeFile> &selected, const RemovalOutcome &outcome,
                                 const FreedSpace &space)
{
    // Files counted as gone leave both the list and the ticks, so one deleted meanwhile also
    // disappears from view.
    const FileRemovalTally tally = tallyFileRemoval(selected, freedByPath(space), presentAfter(space));
    if (!tally.gone.isEmpty()) {
        QList<LargeFile> kept;
        for (const LargeFile &file : std::as_const(m_files))
            if (!tally.gone.contains(file.url))
                kept.append(file);
        setFiles(kept);
        setFileSelection(m_fileSelection - tally.gone);
    }
    // The removal is over once its entry is on disk, or known not to be.
    const auto finished = [this, tally, outcome](bool saved) {
        TrashResult result = largeFileRemovalResult(tally.present, tally.removed, outcome.usedTrash, outcome.error);
        result.warnings = outcome.warnings.values();
        // The history counts as unsaved only when something went to the trash and its entry could
        // not be written.
        result.historyUnsaved = !saved && !outcome.trashed.isEmpty();
        setFileResult(result);
        refreshVolumeFigures();
        setIsTrashingFiles(false);
    };
    // When nothing was removed, no entry is written and the result shows at once.
    if (!tally.removed.isEmpty())
        historyEntries(removedFilesSummary(tally.removed), outcome.trashed, finished);
    else
        finished(true);
}

QString AppState::fileListSummary() const
{
    const QList<LargeFile> &rows = m_fileRows->rows();
    // Counts and sizes the filtered rows, not every scanned file.
    return fileCountText(rows.size()) + QStringLiteral(" · ") + megabytesText(megabytesOf(rows));
}

QString AppState::fileTableMessage() const
{
    return emptyFileTableMessage(m_isScanningFiles, !m_files.isEmpty());
}

int AppState::selectedFileCount() const
{
    return int(selectedLargeFiles(m_fileRows->rows(), m_fileSelection).size());
}

QString AppState::selectedFilesCountText() const
{
    return fileCountText(selectedFileCount());
}

double AppState::selectedFilesMB() const
{
    return megabytesOf(selectedLargeFiles(m_fileRows->rows(), m_fileSelection));
}

QString AppState::selectedFilesSizeText() const
{
    return megabytesText(selectedFilesMB());
}

QString AppState::fileResultKind() const
{
    if (!m_fileResult)
        return {};
    return m_fileResult->kind == TrashResult::Kind::removed ? QStringLiteral("removed")
                                                            : QStringLiteral("failed");
}

QString AppState::fileResultNoteText() const
{
    // Nothing could open or show a file: the footer says so until the next action.
    return m_openProblem ? m_openProblem->sentence : fileResultNote(m_fileResult);
}

void AppState::toggleFileSelected(const QString &path)
{
    QSet<QString> selection = m_fileSelection;
    // remove fails when the path was not ticked, so one call either unticks or ticks it.
    if (!selection.remove(path))
        selection.insert(path);
    setFileSelection(std::move(selection));
}

void AppState::previewFile(const QString &path)
{
    setFocusedFileID(path);
    setQuickLookURL(path);
}

// The focused file when it is listed, else the first ticked one, else the first.
std::optional<QString> AppState::fileToPreview() const
{
    // A focused file that a filter hides is passed over.
    if (m_focusedFileID && m_fileRows->indexOf(*m_focusedFileID) >= 0)
        return m_focusedFileID;
    const QList<LargeFile> &rows = m_fileRows->rows();
    for (const LargeFile &file : rows)
        if (m_fileSelection.contains(file.url))
            return file.url;
    if (!rows.isEmpty())
        return rows.first().url;
    return std::nullopt;
}

void AppState::previewChosenFile()
{
    setQuickLookURL(fileToPreview());
}

void AppState::stepPreview(int delta)
{
    const int at = quickLookIndex();
    // Stepping needs a listed preview. A step past either end is ignored, so the preview stays on
    // the first or last row.
    if (at < 0)
        return;
    const qsizetype next = qsizetype(at) + delta;
    if (next >= 0 && next < m_fileRows->rows().size())
        setQuickLookURL(m_fileRows->rows().at(next).url);
}

int AppState::quickLookIndex() const
{
    return m_quickLookURL ? m_fileRows->indexOf(*m_quickLookURL) : -1;
}

QVariant AppState::quickLookFile() const
{
    const int at = quickLookIndex();
    return at < 0 ? QVariant() : QVariant::fromValue(m_fileRows->rows().at(at));
}

void AppState::clearFileResult()
{
    setFileResult(std::nullopt);
}

QVariantList AppState::fileKindOptions()
{
    QVariantList options;
    // Each kind becomes a label and value pair for the picker, the value being the enum's integer.
    for (const FileKind kind : allFileKinds)
        options.append(QVariantMap{{QStringLiteral("label"), toRawValue(kind)}, {QStringLiteral("value"), int(kind)}});
    return options;
}

} // namespace tidwick
