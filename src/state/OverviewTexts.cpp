/*
 * Words and figures for the overview screens: each category's fixed texts, the scan row statuses,
 * category card texts, results header, success card and disk usage card. Every function is pure,
 * taking only its arguments. needsAccess feeds the row status, the card size and the action label,
 * so all three agree on when backups are hidden. A disk slice's label and colour come from one
 * lookup in sliceLook, so they cannot fall out of step.
 */
#include "state/OverviewTexts.h"

#include "model/Formatters.h"

#include <algorithm>
#include <map>

namespace tidwick {

const CategoryFace &categoryFace(ScanCategory category)
{
    // Built once on first call. at() throws std::out_of_range for a category with no entry.
    // Leftovers and backups carry an empty description because leftoversDescription and
    // backupsDescription word theirs from what was found.
    static const std::map<ScanCategory, CategoryFace> faces = {
        {ScanCategory::crumbs,
         {QStringLiteral("System crumbs"), QStringLiteral("sparkles"), QStringLiteral("System Crumbs"),
          QStringLiteral("Caches, old logs and installers apps rebuild or no longer need.")}},
        {ScanCategory::developer,
         {QStringLiteral("Developer files"), QStringLiteral("chevron.left.forwardslash.chevron.right"),
          QStringLiteral("Developer Junk"),
          QStringLiteral("Xcode builds, old simulators, package caches and Docker images.")}},
        {ScanCategory::leftovers,
         {QStringLiteral("App leftovers"), QStringLiteral("shippingbox"), QStringLiteral("App Leftovers"), {}}},
        {ScanCategory::largeFiles,
         {QStringLiteral("Large & old files"), QStringLiteral("doc.text"), QStringLiteral("Large & Old Files"),
          QStringLiteral("Big files you haven’t opened in over a year. Only you decide.")}},
        {ScanCategory::backups,
         {QStringLiteral("iPhone backups"), QStringLiteral("iphone"), QStringLiteral("iPhone Backups"), {}}},
    };
    return faces.at(category);
}

bool needsAccess(ScanCategory category, PermissionStatus access)
{
    // Only backups depend on the permission; every other category is shown whatever its state.
    return category == ScanCategory::backups && access != PermissionStatus::granted;
}

double scanProgress(qsizetype finishedCount)
{
    // Divides by the number of entries in allScanCategories; for example, 3 finished out of 5
    // gives 0.6.
    return double(finishedCount) / double(allScanCategories.size());
}

QString scanRowStatus(ScanCategory category, bool finished, PermissionStatus access, double megabytes)
{
    // Unfinished is checked before access, so a backups row reads "Looking…" until its scan ends,
    // even without access.
    if (!finished)
        return QStringLiteral("Looking…");
    if (needsAccess(category, access))
        return QStringLiteral("Needs access");
    return megabytesText(megabytes);
}

QString categorySizeText(ScanCategory category, PermissionStatus access, double megabytes)
{
    // Shows a dash instead of a size when the category could not be looked at.
    return needsAccess(category, access) ? QStringLiteral("—") : megabytesText(megabytes);
}

QString leftoversDescription(qsizetype appCount)
{
    if (appCount == 0)
        return QStringLiteral("No files left behind by apps you’ve deleted.");
    // One app is worded "an app", so 1 gives "Files left behind by an app you’ve already
    // deleted."; 3 gives "3 apps".
    const QString apps = appCount == 1 ? QStringLiteral("an app") : QString::number(appCount) + QStringLiteral(" apps");
    return QStringLiteral("Files left behind by ") + apps + QStringLiteral(" you’ve already deleted.");
}

QString backupsDescription(PermissionStatus access, const QList<CleanupItem> &backups)
{
    // Access is checked first; without it, the backup list is not consulted at all.
    if (access != PermissionStatus::granted)
        return QStringLiteral("Allow Full Disk Access so Tidwick can look for device backups.");
    if (backups.isEmpty())
        return QStringLiteral("No iPhone or iPad backups on this Mac.");
    if (backups.size() == 1)
        return QStringLiteral("One backup: ") + backups.first().name + QStringLiteral(".");
    return QString::number(backups.size())
           + QStringLiteral(" device backups. Check which devices you still have.");
}

QString categoryActionLabel(bool needsAccess)
{
    return needsAccess ? QStringLiteral("Allow Access") : QStringLiteral("Review");
}

QString resultsTitle(double readyMB)
{
    // A ready amount of zero or less reads as nothing to sweep.
    if (readyMB > 0)
        return megabytesText(readyMB) + QStringLiteral(" is safe to sweep right now");
    return QStringLiteral("Nothing needs sweeping right now");
}

QString resultsSubtitle(double readyMB, double allMB)
{
    // The remainder is all minus ready, floored at zero so it never shows negative. For example,
    // ready 300 and all 1200 gives "Another" followed by the text for 900.
    return (readyMB > 0 ? QStringLiteral("Another ") : QStringLiteral("But "))
           + megabytesText(std::max(0.0, allMB - readyMB))
           + QStringLiteral(" is worth a look. Nothing is removed until you choose.");
}

QString freedSentence(double freedMB)
{
    return QStringLiteral("All swept! You freed ") + megabytesText(freedMB) + QStringLiteral(".");
}

QString sweepDestinationNote(bool sweptToTrash, bool someInTrash)
{
    if (sweptToTrash)
        return QStringLiteral("Everything went to the Trash, so you can still change your mind until you empty it.");
    // A developer sweep can mix the Trash with a tool's own command: neither
    // sentence alone would be true.
    if (someInTrash)
        return QStringLiteral("Some of it went to the Trash, where you can still get it back; the rest was deleted right away.");
    return QStringLiteral("Everything was deleted right away.");
}

qint64 diskUsedBytes(const DiskUsage &disk)
{
    // Purgeable space is not counted as used, and the result is floored at 0. For example, 500 GB
    // total, 80 GB free and 8 GB purgeable gives 412 GB.
    return std::max<qint64>(disk.totalBytes - disk.freeBytes - disk.purgeableBytes, 0);
}

QString diskSizeText(qint64 bytes)
{
    // Decimal gigabytes: 412,000,000,000 bytes becomes 412.
    return gigabytesText(double(bytes) / 1e9);
}

QString diskUsedText(const DiskUsage &disk)
{
    return diskSizeText(diskUsedBytes(disk)) + QStringLiteral(" used of ") + diskSizeText(disk.totalBytes);
}

QString diskFreeText(const DiskUsage &disk)
{
    return diskSizeText(disk.freeBytes) + QStringLiteral(" free");
}

namespace {

// Pairs a slice's label with its palette colour so both come from the same case.
struct SliceLook {
    QString label;
    QString colorName;
};

SliceLook sliceLook(const DiskUsageSlice &slice)
{
    using Type = DiskUsageSlice::Kind::Type;
    static const std::map<DiskCategory, SliceLook> categories = {
        {DiskCategory::apps, {QStringLiteral("Apps"), QStringLiteral("chartAccent")}},
        {DiskCategory::media, {QStringLiteral("Photos & Video"), QStringLiteral("chartSlate")}},
        {DiskCategory::documents, {QStringLiteral("Documents"), QStringLiteral("chartPeach")}},
        {DiskCategory::developer, {QStringLiteral("Developer"), QStringLiteral("chartGreen")}},
        {DiskCategory::system, {QStringLiteral("macOS & System"), QStringLiteral("chartGrey")}},
        {DiskCategory::other, {QStringLiteral("Other"), QStringLiteral("chartSilver")}},
    };
    // Category slices take their fixed label and colour; pending and purgeable slices get an empty
    // colour. Purgeable returns after the switch, so the function returns a value on every path.
    switch (slice.kind.type) {
    case Type::category:
        return categories.at(slice.kind.category);
    case Type::pending:
        return {QStringLiteral("Measuring…"), {}};
    case Type::purgeable:
        break;
    }
    return {QStringLiteral("Purgeable"), {}};
}

} // namespace

QString diskSliceLabel(const DiskUsageSlice &slice)
{
    return sliceLook(slice).label;
}

QString diskSliceColorName(const DiskUsageSlice &slice)
{
    return sliceLook(slice).colorName;
}

bool showsDiskAccessNote(const DiskUsage &disk, PermissionStatus access)
{
    // Shown only once the measurement is complete, something was skipped and access is not
    // granted.
    return disk.isComplete && !disk.skipped.empty() && access != PermissionStatus::granted;
}

} // namespace tidwick
