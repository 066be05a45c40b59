#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tidwick {

// One line of /proc/self/mountinfo: where a file system is mounted.
struct MountPoint {
    QString path;  // absolute, octal escapes undone
    quint32 major = 0;
    quint32 minor = 0;

    bool operator==(const MountPoint &) const = default;
};

// Reads the kernel's mountinfo format; malformed lines are skipped.
QList<MountPoint> parseMountInfo(const QByteArray &text);

// The mount table of this process; empty when it cannot be read.
QList<MountPoint> readMountTable();

// The mount point that holds `realPath` (an absolute path without links):
// the longest mount path that equals it or is a folder above it. The last
// of equal paths wins, as a later mount hides an earlier one.
std::optional<MountPoint> mountPointOf(const QString &realPath, const QList<MountPoint> &table);

// Whether anything is mounted strictly below `realPath` (an absolute path
// without links), by the table alone.
bool mountedBelow(const QString &realPath, const QList<MountPoint> &table);

} // namespace tidwick
