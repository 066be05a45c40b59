/*
 * Reads the kernel's mount table from /proc/self/mountinfo and answers which mount holds a path,
 * which mounts lie below a folder and where a path sits inside its file system. fromMountInfo
 * takes each line's device, root and mount point and undoes the octal escapes the kernel writes.
 * currentMounts keeps one process-wide MountWatch that rereads only when poll reports a mount
 * change or the mount namespace changed, so an unchanged table costs one poll. readMountTable
 * reads afresh on every call.
 */
#include "platform/MountTable.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The n-th blank-separated field of a line, counted from 0.
std::string_view field(std::string_view line, int n)
{
    // Fields are split on single spaces, e.g. field("a b c", 1) is "b"; a line with too few fields
    // gives an empty view.
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = line.find(' ', start);
        if (start == std::string_view::npos)
            return {};
        ++start;
    }
    const std::size_t end = line.find(' ', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool readNumber(std::string_view text, quint32 &value)
{
    // The whole text must be digits that fit quint32: "8" reads, while "", "8x" and "-1" fail.
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// "major:minor"
bool readDevice(std::string_view text, MountPoint &mount)
{
    // Splits at the first colon, e.g. "259:3" gives major 259 and minor 3; both halves must read.
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && readNumber(text.substr(0, colon), mount.major)
           && readNumber(text.substr(colon + 1), mount.minor);
}

// `path` equals `folder` or lies below it.
bool isAtOrBelow(std::string_view path, std::string_view folder)
{
    return path == folder || relativeBelow(folder, path).has_value();
}

std::optional<std::string> readWhole(int fd)
{
    // Rewinds first, so a kept descriptor reads the whole table again on each call.
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return std::nullopt;
    // A procfs file reports size 0; read it to its end.
    std::string text;
    char buffer[16384];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    // A read error drops what was read, so a partial table is never returned.
    if (n < 0)
        return std::nullopt;
    return text;
}

// Caches the last table parsed from one kept mountinfo descriptor; the mutex lets several threads
// share it.
class MountWatch
{
public:
    // One poll when nothing changed. The namespace is looked at only when
    // the table is read: the process enters another one (tests do, before
    // their first walk) only before it walks, never during a scan.
    std::optional<MountTable> current()
    {
        const std::lock_guard lock(m_mutex);
        // A failed earlier read leaves no cached table, so it is read again here.
        if (m_fd >= 0 && m_table && !changed())
            return m_table;
        const ino_t space = mountNamespace();
        // A changed namespace, or no descriptor yet, opens the file again and clears the cache.
        if (m_fd < 0 || space != m_namespace)
            reopen(space);
        // Unreadable: none, and tried again next time.
        const auto text = readWhole(m_fd);
        m_table = text ? std::optional(MountTable::fromMountInfo(*text)) : std::nullopt;
        return m_table;
    }

private:
    static ino_t mountNamespace()
    {
        struct stat st {};
        // The inode number of this file identifies the mount namespace; 0 when it can't be read.
        return ::stat("/proc/self/ns/mnt", &st) == 0 ? st.st_ino : 0;
    }

    void reopen(ino_t space)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        m_namespace = space;
        m_table.reset();
    }

    // The kernel flags a mount or unmount since this file's last poll.
    bool changed() const
    {
        struct pollfd watched {m_fd, POLLPRI, 0};
        // The kernel raises POLLPRI on mountinfo after a mount or unmount. The zero timeout makes
        // this a check rather than a wait, and an error (-1) also counts as changed, forcing a
        // reread.
        return ::poll(&watched, 1, 0) != 0;
    }

    std::mutex m_mutex;
    int m_fd = -1;
    ino_t m_namespace = 0;
    std::optional<MountTable> m_table;
};

} // namespace

// Builds a table from paths alone, each with device 0:0.
MountTable::MountTable(const std::vector<std::string> &paths)
{
    std::vector<MountPoint> mounts;
    mounts.reserve(paths.size());
    for (const std::string &path : paths)
        mounts.push_back({path, 0, 0});
    *this = MountTable(std::move(mounts));
}

std::string decodeMountInfoField(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash followed by exactly three octal digits becomes one byte, e.g. "\040" gives
        // 0·64+4·8+0 = 32, a space. Any other backslash is kept as it is.
        if (text[i] == '\\' && i + 3 < text.size() && isOctal(text[i + 1]) && isOctal(text[i + 2])
            && isOctal(text[i + 3])) {
            decoded.push_back(char(((text[i + 1] - '0') << 6) | ((text[i + 2] - '0') << 3) | (text[i + 3] - '0')));
            i += 3;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

MountTable MountTable::fromMountInfo(std::string_view text)
{
    // id parent major:minor root mount-point options ...
    std::vector<MountPoint> mounts;
    // A last line with no newline is still read; lines whose mount point isn't absolute or whose
    // device doesn't read are skipped.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        MountPoint mount;
        const std::string_view point = field(line, 4);
        if (point.empty() || point.front() != '/' || !readDevice(field(line, 2), mount))
            continue;
        mount.path = decodeMountInfoField(point);
        // A root that isn't absolute leaves the default in place.
        if (const std::string_view root = field(line, 3); !root.empty() && root.front() == '/')
            mount.root = decodeMountInfoField(root);
        mounts.push_back(std::move(mount));
    }
    return MountTable(std::move(mounts));
}

std::optional<std::string_view> relativeBelow(std::string_view folder, std::string_view path)
{
    // Trailing slashes are dropped, so "/a/" and "/a" match alike, while "/" stays as it is.
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    // prefix counts the folder and its slash. Folder "/a" with "/a/b" gives prefix 3 and "b";
    // "/abc" fails because path[2] isn't '/'; "/a" itself has nothing after the slash and is not
    // below. For "/", prefix 1 makes "/x" give "x".
    const std::size_t prefix = folder == "/" ? 1 : folder.size() + 1;
    if (path.size() <= prefix || path.substr(0, folder.size()) != folder || path[prefix - 1] != '/')
        return std::nullopt;
    return path.substr(prefix);
}

const std::vector<MountPoint> &MountTable::mounts() const
{
    static const std::vector<MountPoint> none;
    return m_mounts ? *m_mounts : none;
}

std::vector<std::string> MountTable::below(std::string_view folder) const
{
    std::vector<std::string> relative;
    for (const MountPoint &mount : mounts())
        if (const auto below = relativeBelow(folder, mount.path))
            relative.emplace_back(*below);
    return relative;
}

bool MountTable::hasMountBelow(std::string_view realPath) const
{
    // Only mounts strictly below count; a mount at realPath itself does not.
    return std::any_of(mounts().begin(), mounts().end(),
                       [&](const MountPoint &mount) { return relativeBelow(realPath, mount.path).has_value(); });
}

bool MountTable::isMountPoint(std::string_view path) const
{
    return std::any_of(mounts().begin(), mounts().end(), [&](const MountPoint &mount) { return mount.path == path; });
}

std::optional<MountPoint> MountTable::holding(std::string_view realPath) const
{
    const MountPoint *best = nullptr;
    for (const MountPoint &mount : mounts())
        if (isAtOrBelow(realPath, mount.path) && (!best || mount.path.size() >= best->path.size()))
            best = &mount;
    return best ? std::optional(*best) : std::nullopt;
}

std::optional<FileSystemPlace> MountTable::placeOf(std::string_view realPath) const
{
    const std::optional<MountPoint> mount = holding(realPath);
    if (!mount)
        return std::nullopt;
    // The place's path starts from the mount's root, e.g. root "/home" mounted at "/mnt/h" places
    // "/mnt/h/x" at "/home/x". The mount point itself keeps just the root.
    FileSystemPlace place{mount->major, mount->minor, mount->root};
    if (const auto below = relativeBelow(mount->path, realPath))
        place.path.append(place.path.ends_with('/') ? "" : "/").append(*below);
    return place;
}

std::optional<MountTable> readMountTable()
{
    // Opens and closes its own descriptor, so nothing is cached between calls.
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    const auto text = readWhole(fd);
    if (fd >= 0)
        ::close(fd);
    return text ? std::optional(MountTable::fromMountInfo(*text)) : std::nullopt;
}

std::optional<MountTable> currentMounts()
{
    // Never destroyed: a walk may still ask while the process exits.
    static MountWatch *watch = new MountWatch;
    return watch->current();
}

} // namespace tidwick
