/*
 * Holds the large-file screen's rules. They sort and filter the found files, pick out the selected
 * ones, and drop scan roots that lie inside excluded folders. After a removal, they tally what
 * went and turn it into a TrashResult and the footer's sentence. The usual flow is
 * filterLargeFiles, then selectedLargeFiles, then tallyFileRemoval, then largeFileRemovalResult,
 * then fileResultNote.
 */
#include "state/LargeFileRules.h"

#include "model/Formatters.h"
#include "model/IgnoreList.h"
#include "platform/FileInfo.h"
#include "state/ScanRules.h"

#include <algorithm>

namespace tidwick {

void sortLargeFilesBySize(QList<LargeFile> &files)
{
    // The comparison is strictly greater-than, so stable_sort keeps files of equal size in their
    // incoming order.
    const auto larger = [](const LargeFile &a, const LargeFile &b) { return a.bytes > b.bytes; };
    // The found list is kept largest first: what a filter leaves of it needs no sorting.
    if (!std::is_sorted(files.cbegin(), files.cend(), larger))
        std::stable_sort(files.begin(), files.end(), larger);
}

QList<LargeFile> filterLargeFiles(const QList<LargeFile> &files, const LargeFileFilter &filter,
                                  const QDateTime &now)
{
    QList<LargeFile> kept;
    // Growing a list of thousands one file at a time costs more than the filter.
    kept.reserve(files.size());
    for (const LargeFile &file : files) {
        if (megabytes(file.bytes) < filter.minMB)
            continue;
        // A future `since` gives a negative period count, which is clamped to 0. Such a file
        // passes only when minMonths is 0.
        if (std::max<qint64>(agePeriods(file.since, now), 0) < filter.minMonths)
            continue;
        // With no kind set, every kind passes.
        if (filter.kind && *filter.kind != file.kind)
            continue;
        kept.append(file);
    }
    // Filtering keeps the input order, so an already sorted input makes this a check only.
    sortLargeFilesBySize(kept);
    return kept;
}

QList<LargeFile> selectedLargeFiles(const QList<LargeFile> &files, const QSet<QString> &selection)
{
    QList<LargeFile> selected;
    if (selection.isEmpty())
        return selected;
    for (const LargeFile &file : files)
        if (selection.contains(file.url))
            selected.append(file);
    return selected;
}

QStringList rootsOutside(const QStringList &roots, const QStringList &excluded)
{
    // A root is dropped when it lies at or inside any excluded folder.
    const IgnoreList excludedFolders(excluded);
    QStringList kept;
    for (const QString &root : roots)
        if (!excludedFolders.contains(root))
            kept.append(root);
    return kept;
}

QString removedFilesSummary(const QList<LargeFile> &removed)
{
    // When the list is empty, first() is never reached, and the text reads "0 large files".
    const QString what = removed.size() == 1
                             ? fileName(removed.first().url)
                             : QString::number(removed.size()) + QStringLiteral(" large files");
    return what + QStringLiteral(" · ") + megabytesText(megabytesOf(removed));
}

FileRemovalTally tallyFileRemoval(const QList<LargeFile> &selected, const QHash<QString, qint64> &freedBefore,
                                  const QSet<QString> &presentAfter)
{
    FileRemovalTally tally;
    for (const LargeFile &file : selected) {
        // A selected path gone afterwards goes into `gone` even if it was already gone before.
        // Only paths with a freedBefore value count as present or removed. For example, with A:100
        // and B:200 before and only B present after, a selection of A, B and C gives gone {A, C},
        // present [A, B], and removed [A at 100 bytes].
        const bool left = presentAfter.contains(file.url);
        if (!left)
            tally.gone.insert(file.url);
        const auto before = freedBefore.constFind(file.url);
        if (before == freedBefore.constEnd())
            continue;
        tally.present.append(file);
        if (left)
            continue;
        LargeFile removed = file;
        removed.bytes = *before;
        tally.removed.append(removed);
    }
    return tally;
}

TrashResult largeFileRemovalResult(const QList<LargeFile> &present, const QList<LargeFile> &removed,
                                   bool usedTrash, const std::optional<QString> &error)
{
    // This branch also covers the case where nothing was present. That yields a removal of 0
    // files, which fileResultNote reports as already gone.
    if (removed.size() == present.size())
        return TrashResult::removed(int(present.size()), megabytesOf(removed), usedTrash);
    // When nothing went, the sentence names a lone file or says "the files". Without an error it
    // reads, for example, "Couldn’t delete the files. Nothing was moved."
    if (removed.isEmpty()) {
        const QString what = present.size() == 1 ? fileName(present.first().url)
                                                 : QStringLiteral("the files");
        return TrashResult::failed(QStringLiteral("Couldn’t ") + (usedTrash ? QStringLiteral("move") : QStringLiteral("delete"))
                                   + QLatin1Char(' ') + what
                                   + (usedTrash ? QStringLiteral(" to the Trash") : QString())
                                   + QStringLiteral(". ")
                                   + error.value_or(QStringLiteral("Nothing was moved.")));
    }
    // A partial removal reads, for example, "Moved 2 of 5 files. The rest couldn’t be removed."
    return TrashResult::failed((usedTrash ? QStringLiteral("Moved") : QStringLiteral("Deleted"))
                               + QLatin1Char(' ') + QString::number(removed.size())
                               + QStringLiteral(" of ") + QString::number(present.size())
                               + QStringLiteral(" files. The rest couldn’t be removed."));
}

QString fileCountText(qsizetype count)
{
    // Every count other than 1, zero included, takes the plural.
    return QString::number(count) + (count == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

QString fileResultNote(const std::optional<TrashResult> &result)
{
    // The copy has its warnings and history flag cleared, so the recursion runs once and returns
    // the plain sentence. The warnings and then the unsaved-history note are appended to it
    // afterwards.
    if (result && (result->historyUnsaved || !result->warnings.isEmpty())) {
        TrashResult told = *result;
        told.historyUnsaved = false;
        told.warnings.clear();
        return withHistoryUnsaved(withWarnings(fileResultNote(told), result->warnings), result->historyUnsaved);
    }
    if (!result)
        return QStringLiteral("Double-click a file or press the eye to preview it with Quick Look.");
    if (result->kind == TrashResult::Kind::failed)
        return result->message;
    // A successful result with a count of 0 means every file was already gone.
    if (result->count == 0)
        return result->usedTrash ? QStringLiteral("Already gone, so nothing was moved to the Trash.")
                                 : QStringLiteral("Already gone, so nothing was deleted.");
    const QString size = megabytesText(result->mb);
    if (result->usedTrash)
        return QStringLiteral("Moved ") + fileCountText(result->count)
               + QStringLiteral(" to the Trash. Empty it to free ") + size + QLatin1Char('.');
    return QStringLiteral("Deleted ") + fileCountText(result->count) + QStringLiteral(". ") + size
           + QStringLiteral(" freed.");
}

QString emptyFileTableMessage(bool isScanning, bool anyFileFound)
{
    // The scanning message takes precedence. After that, no files at all are told apart from files
    // that the filters hid.
    if (isScanning)
        return QStringLiteral("Looking for large files…");
    if (!anyFileFound)
        return QStringLiteral("No files over 100 MB in your home folder.");
    return QStringLiteral("Nothing this big or this old. Nice.");
}

} // namespace tidwick
