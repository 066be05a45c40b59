#include "scan/Measure.h"

#include "platform/FileInfo.h"
#include "scan/DirectoryReader.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

constexpr quint64 cancelCheckInterval = 4096;

struct FolderWalk {
    explicit FolderWalk(bool track, const std::stop_token &token) : trackDates(track), stop(token) {}

    const bool trackDates;
    const std::stop_token &stop;
    ReadBuffers buffers;
    qint64 total = 0;
    struct timespec newest {};
    bool hasNewest = false;
    quint64 count = 0;
    bool cancelled = false;

    void addFile(const struct stat &st)
    {
        total += qint64(st.st_blocks) * 512;
        if (!trackDates)
            return;
        const auto &m = st.st_mtim;
        if (!hasNewest || m.tv_sec > newest.tv_sec
            || (m.tv_sec == newest.tv_sec && m.tv_nsec > newest.tv_nsec)) {
            newest = m;
            hasNewest = true;
        }
    }

    // Walks one open folder depth first, in the order the folder lists its
    // entries. Takes ownership of `fd`.
    void walk(int fd, std::size_t depth)
    {
        DirectoryReader reader(fd, buffers.at(depth));
        DirectoryEntry entry;
        while (!cancelled && reader.next(entry)) {
            if (++count % cancelCheckInterval == 0 && stop.stop_requested()) {
                cancelled = true;
                break;
            }
            visit(fd, entry, depth);
        }
        ::close(fd);
    }

    void descend(int dirFd, const char *name, std::size_t depth)
    {
        const int child = openFolderAt(dirFd, name);
        if (child >= 0)
            walk(child, depth + 1);
    }

    void visit(int dirFd, const DirectoryEntry &entry, std::size_t depth)
    {
        // The listing's type spares a stat for folders and for entries that
        // can never be regular files.
        if (entry.type == DT_DIR)
            return descend(dirFd, entry.name, depth);
        if (entry.type != DT_REG && entry.type != DT_UNKNOWN)
            return;
        struct stat st;
        if (::fstatat(dirFd, entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (S_ISREG(st.st_mode))
            addFile(st);
        else if (S_ISDIR(st.st_mode))
            descend(dirFd, entry.name, depth);
    }

    std::optional<QDateTime> newestDate() const
    {
        if (!hasNewest)
            return std::nullopt;
        return dateFromTimestamp(newest.tv_sec, newest.tv_nsec);
    }
};

} // namespace

Measurement measureFolder(const QString &path, bool trackDates, std::stop_token stop)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    FolderWalk walk(trackDates, stop);
    walk.walk(fd, 0);
    return {walk.total, walk.newestDate()};
}

Measurement measureItem(const QString &path, std::stop_token stop)
{
    const auto st = lstatPath(path);
    if (!st)
        return {};
    if (S_ISDIR(st->st_mode))
        return measureFolder(path, true, stop);
    return {allocatedBytes(*st), modificationDate(*st)};
}

qint64 measureFolders(const QStringList &paths, std::stop_token stop)
{
    qint64 total = 0;
    for (const QString &path : paths)
        total += measureFolder(path, false, stop).bytes;
    return total;
}

} // namespace tidwick
