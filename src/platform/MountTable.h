#pragma once

#include <QtGlobal>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidwick {

// One line of /proc/self/mountinfo: where a file system is mounted.
struct MountPoint {
    std::string path;  // absolute, as the file system spells it, octal escapes undone
    quint32 major = 0;
    quint32 minor = 0;
    // The folder of the file system that shows at `path`: "/" for the
    // whole of it, the source folder for a bind mount.
    std::string root = std::string("/");

    bool operator==(const MountPoint &) const = default;
};

// Where something lies within its file system, whatever mount shows it:
// the device and the path from that file system's root.
struct FileSystemPlace {
    quint32 major = 0;
    quint32 minor = 0;
    std::string path;

    auto operator<=>(const FileSystemPlace &) const = default;
};

// The mount points of this process's mount namespace, as one reading of
// mountinfo gave them. The walks skip them by path before they open
// anything, so a mount that never answers (a stale network share) cannot
// hang a thread in openat; a removal never takes one, nor a folder holding
// one. Copies share the reading: every walk of a scan holds the same one.
class MountTable
{
public:
    MountTable() = default;
    explicit MountTable(std::vector<MountPoint> mounts)
        : m_mounts(std::make_shared<const std::vector<MountPoint>>(std::move(mounts)))
    {
    }
    // Paths alone, on no device in particular.
    explicit MountTable(const std::vector<std::string> &paths);

    // The kernel's mountinfo format; malformed lines are skipped.
    static MountTable fromMountInfo(std::string_view text);

    const std::vector<MountPoint> &mounts() const;
    bool isEmpty() const { return mounts().empty(); }
    // Whether both come from one reading: nothing was mounted or unmounted
    // in between, as far as the reader (currentMounts) was told.
    bool isSameReading(const MountTable &other) const { return m_mounts == other.m_mounts; }

    // The mount points strictly below `folder` (a path without links), relative to it.
    std::vector<std::string> below(std::string_view folder) const;
    // Whether anything is mounted strictly below `realPath` (a path without links).
    bool hasMountBelow(std::string_view realPath) const;
    // Whether a mount point is `path` itself.
    bool isMountPoint(std::string_view path) const;
    // The mount that holds `realPath` (a path without links): the longest
    // mount path that equals it or is a folder above it. The last of equal
    // paths wins, as a later mount hides an earlier one.
    std::optional<MountPoint> holding(std::string_view realPath) const;
    // Where `realPath` (a path without links) lies within its file system:
    // the holding mount's root joined with the path below its mount point.
    std::optional<FileSystemPlace> placeOf(std::string_view realPath) const;

private:
    std::shared_ptr<const std::vector<MountPoint>> m_mounts;
};

// Reads /proc/self/mountinfo now; none when it cannot be read, which is
// not the same as an empty table: nobody can tell then what is mounted.
std::optional<MountTable> readMountTable();

// The mount table as last read. It is read again only when the kernel
// reports a change to /proc/self/mountinfo (a poll event on the open file),
// so the many walks of one scan share one reading, while a mount made a
// moment ago is in it. A change of mount namespace is noticed at the first
// reading and at each one after a change: a process that enters another
// namespace does so before it walks. None while it cannot be read.
std::optional<MountTable> currentMounts();

// `path` relative to `folder`, when it lies strictly below it.
std::optional<std::string_view> relativeBelow(std::string_view folder, std::string_view path);

// A mountinfo field with its "\040"-style escapes decoded.
std::string decodeMountInfoField(std::string_view field);

} // namespace tidwick
