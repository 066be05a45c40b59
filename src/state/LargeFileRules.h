#pragma once

#include "model/Enums.h"
#include "model/LargeFile.h"
#include "model/Results.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <optional>

namespace tidwick {

// Largest first; equal sizes keep their order.
void sortLargeFilesBySize(QList<LargeFile> &files);

// The screen's three filters.
struct LargeFileFilter {
    double minMB = 500.0;
    int minMonths = 0;
    std::optional<FileKind> kind;
};

// The files that pass the filters, largest first. The age counts whole
// 30-day periods from `since` (a future date counts as 0), never the last use.
QList<LargeFile> filterLargeFiles(const QList<LargeFile> &files, const LargeFileFilter &filter,
                                  const QDateTime &now);

// The files, in their order, whose path is selected.
QList<LargeFile> selectedLargeFiles(const QList<LargeFile> &files, const QSet<QString> &selection);

// The roots that lie outside every excluded folder (an excluded "/" leaves none).
QStringList rootsOutside(const QStringList &roots, const QStringList &excluded);

// The history summary of removed files: the name of a lone file, else the
// count and "large files"; then " · " and the size.
QString removedFilesSummary(const QList<LargeFile> &removed);

// What a removal of `selected` did, by what was at the paths before it
// (with what removing each freed, see FreedSpace) and the paths present
// after it: every file gone afterwards leaves the list, but only one that
// was there before counts as removed now, at what its removal freed; one
// already gone frees nothing.
struct FileRemovalTally {
    QList<LargeFile> present;  // there when the removal began
    QList<LargeFile> removed;  // of those, gone afterwards, with what each freed
    QSet<QString> gone;        // every selected path gone afterwards
};
FileRemovalTally tallyFileRemoval(const QList<LargeFile> &selected, const QHash<QString, qint64> &freedBefore,
                                  const QSet<QString> &presentAfter);

// What a removal reports once `removed` of the `present` files are gone.
// `usedTrash` is how the files actually went; `error` the removal's first error.
TrashResult largeFileRemovalResult(const QList<LargeFile> &present, const QList<LargeFile> &removed,
                                   bool usedTrash, const std::optional<QString> &error);

// The footer's note: the hint while there is no result, else the result's
// sentence (a removal of files that were all gone already says so).
QString fileResultNote(const std::optional<TrashResult> &result);

// "1 file", "3 files".
QString fileCountText(qsizetype count);

// What the table shows in place of rows when the filtered list is empty.
QString emptyFileTableMessage(bool isScanning, bool anyFileFound);

} // namespace tidwick
