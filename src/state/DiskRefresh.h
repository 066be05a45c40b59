#pragma once

#include "model/DiskUsage.h"

#include <QList>
#include <optional>

namespace tidwick {

// `usage` with the volume's name, capacity, free and purgeable space taken
// from `reading`; the measured breakdown stays.
DiskUsage withVolumeFigures(DiskUsage usage, const DiskUsage &reading);

// What the screens show before anything is measured: the last complete
// measurement, else a placeholder, with today's volume figures when known.
DiskUsage initialDiskUsage(const std::optional<DiskUsage> &cached,
                           const std::optional<DiskUsage> &reading);

// The categories a full measurement measures, in order. Media and
// documents need Full Disk Access; system and other are never measured.
QList<DiskCategory> measuredCategories(bool fullDiskAccess);

// The working copy a full measurement starts from: the figures shown, with
// nothing measured yet and the categories it cannot reach marked skipped.
DiskUsage measurementStart(const DiskUsage &shown, bool fullDiskAccess);

} // namespace tidwick
