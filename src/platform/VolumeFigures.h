#pragma once

#include "model/DiskUsage.h"

#include <QString>
#include <optional>

namespace tidwick {

// What the file system says about the volume holding a path.
struct VolumeReading {
    std::optional<QString> name;  // the file-system label
    std::optional<qint64> totalBytes;
    std::optional<qint64> availableBytes;  // available to this user right now
    std::optional<qint64> importantAvailableBytes;  // including what can be freed on demand
};

// The volume figures of a reading: absent without capacity or available
// space; the name falls back to "Macintosh HD"; purgeable is what important
// use could get beyond what is available, never negative.
std::optional<DiskUsage> diskUsageFromReading(const VolumeReading &reading);

// statvfs-backed reading of the volume holding `path`. Linux has no
// purgeable space, so the important-use figure is absent.
std::optional<VolumeReading> readVolume(const QString &path);

// The start-up volume's figures; cheap enough for the main thread.
std::optional<DiskUsage> quickDiskUsage(const QString &path = QStringLiteral("/"));

// The device the volume holding `path` is mounted from, without "/dev/"
// ("/dev/disk3s1s1" gives "disk3s1s1").
std::optional<QString> startupDeviceName(const QString &path = QStringLiteral("/"));

} // namespace tidwick
