/*
 * Builds the DiskUsage values that the disk screens start from. One is the cached breakdown with a
 * fresh volume reading merged in. The other is the cleared working copy that a full measurement
 * fills in, whose reach depends on Full Disk Access.
 */
#include "state/DiskRefresh.h"

namespace tidwick {

DiskUsage withVolumeFigures(DiskUsage usage, const DiskUsage &reading)
{
    usage.volumeName = reading.volumeName;
    usage.totalBytes = reading.totalBytes;
    usage.freeBytes = reading.freeBytes;
    usage.purgeableBytes = reading.purgeableBytes;
    return usage;
}

DiskUsage initialDiskUsage(const std::optional<DiskUsage> &cached,
                           const std::optional<DiskUsage> &reading)
{
    const DiskUsage start = cached.value_or(DiskUsage());
    // Without a reading, the cached figures, or a default DiskUsage, are returned unchanged.
    return reading ? withVolumeFigures(start, *reading) : start;
}

QList<DiskCategory> measuredCategories(bool fullDiskAccess)
{
    if (fullDiskAccess)
        return {DiskCategory::apps, DiskCategory::media, DiskCategory::documents,
                DiskCategory::developer};
    return {DiskCategory::apps, DiskCategory::developer};
}

DiskUsage measurementStart(const DiskUsage &shown, bool fullDiskAccess)
{
    DiskUsage working = shown;
    // Clearing measured, systemBytes and isComplete keeps the old breakdown from passing for new
    // results while measuring runs.
    working.measured.clear();
    working.systemBytes.reset();
    working.isComplete = false;
    working.skipped.clear();
    // With access, skipped stays empty.
    if (!fullDiskAccess)
        working.skipped = {DiskCategory::media, DiskCategory::documents};
    return working;
}

} // namespace tidwick
