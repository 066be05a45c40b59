#pragma once

#include "model/CleanupItem.h"
#include "model/DiskUsage.h"
#include "model/Enums.h"

#include <QList>
#include <QString>

namespace tidwick {

// The words and figures of the overview: its scanning rows, results header,
// category cards, success card and disk usage card. Pure rules, worded here
// so that the screens only place them.

// A category's fixed words: its scanning row's label, its card's symbol,
// title and, where it never changes, description (empty otherwise).
struct CategoryFace {
    QString rowLabel;
    QString symbol;
    QString title;
    QString description;
};
const CategoryFace &categoryFace(ScanCategory category);

// Device backups cannot be looked at without Full Disk Access.
bool needsAccess(ScanCategory category, PermissionStatus access);

// Finished categories over the five, from 0 to 1.
double scanProgress(qsizetype finishedCount);

// A scanning row's status: "Looking…", "Needs access" or the size found.
QString scanRowStatus(ScanCategory category, bool finished, PermissionStatus access, double megabytes);

// A category card's size, description and action label.
QString categorySizeText(ScanCategory category, PermissionStatus access, double megabytes);
QString leftoversDescription(qsizetype appCount);
QString backupsDescription(PermissionStatus access, const QList<CleanupItem> &backups);
QString categoryActionLabel(bool needsAccess);

// The results header, from the ready amount and the sum over every category.
QString resultsTitle(double readyMB);
QString resultsSubtitle(double readyMB, double allMB);

// The success card: how much was freed, and where it went.
QString freedSentence(double freedMB);
QString sweepDestinationNote(bool sweptToTrash, bool someInTrash);

// The disk usage card. Used space leaves purgeable space out.
qint64 diskUsedBytes(const DiskUsage &disk);
QString diskSizeText(qint64 bytes);
QString diskUsedText(const DiskUsage &disk);  // "412 GB used of 500 GB"
QString diskFreeText(const DiskUsage &disk);  // "88 GB free"
QString diskSliceLabel(const DiskUsageSlice &slice);
// The palette colour a slice is filled with; empty for the pending and the
// purgeable slices, which are drawn, not filled.
QString diskSliceColorName(const DiskUsageSlice &slice);
// The note on what a measurement without Full Disk Access leaves out.
bool showsDiskAccessNote(const DiskUsage &disk, PermissionStatus access);

} // namespace tidwick
