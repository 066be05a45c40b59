/*
 * Reads and writes whole files in the application's own folders, without leaving half-written
 * files or following links. replaceFile writes a hidden temporary beside the target, fsyncs it and
 * renames it over the target; syncFolder is then needed to make that rename last. ownFolder
 * decides which folder such files go in. The readers refuse anything but regular files under a
 * size cap, copying either into a QByteArray or into anonymous memory shared through a keeper.
 */
#include "platform/AtomicFile.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

bool makeFolders(const QString &folder)
{
    struct stat st;
    if (::stat(native(folder).constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Missing: the parent is made first, so "/a/b/c" with only "/a" present makes "/a/b", then
    // "/a/b/c". EEXIST from mkdir still counts as success.
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !makeFolders(folder.left(slash)))
        return false;
    return ::mkdir(native(folder).constData(), 0700) == 0 || errno == EEXIST;
}

OwnFolder ownFolder(const QString &folder)
{
    makeFolders(folder);
    struct stat st;
    // Anything that is not a link, including a path lstat cannot read, is returned as it stands,
    // with no problem.
    if (::lstat(native(folder).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return {folder, {}};
    char *resolved = ::realpath(native(folder).constData(), nullptr);
    if (!resolved)
        return {{}, QStringLiteral("is a link to a folder that isn\u2019t there")};
    const QString real = QFile::decodeName(resolved);
    ::free(resolved);
    const int fd = ::open(native(real).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {{}, errno == ENOTDIR ? QStringLiteral("leads to something that isn\u2019t a folder")
                                     : QStringLiteral("leads to a folder Tidwick can\u2019t open")};
    const bool read = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!read)
        return {{}, QStringLiteral("leads to a folder Tidwick can\u2019t open")};
    // Checked with fstat on the opened descriptor, so the owner and mode are those of the folder
    // actually opened.
    if (st.st_uid != ::geteuid())
        return {{}, QStringLiteral("leads to a folder that belongs to another user")};
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {{}, QStringLiteral("leads to a folder that other users can change")};
    return {real, {}};
}

bool writeAll(int fd, QByteArrayView data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, size_t(data.size() - done));
        // An interrupted write is retried; a zero-byte write counts as failure, so the loop cannot
        // spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool replaceFile(const QString &path, QByteArrayView data)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || (slash > 0 && !makeFolders(path.left(slash))))
        return false;
    // The temporary sits in the same folder, so the rename stays on one file system:
    // "/d/settings.json" gets "/d/.settings.json.XXXXXX", whose X's mkostemp replaces.
    QByteArray temporary = native(path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1)) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    ::close(fd);
    struct stat st;
    // Only an existing regular file, or nothing at all, may be replaced; a link, a folder or any
    // other kind leaves the target alone and removes the temporary.
    const bool replaceable = ::lstat(native(path).constData(), &st) == 0 ? S_ISREG(st.st_mode) : errno == ENOENT;
    if (!written || !replaceable || ::rename(temporary.constData(), native(path).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

std::optional<QByteArray> readOpenFile(int fd, qint64 maxBytes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes)
        return std::nullopt;
    // Straight into the buffer: a history file can be tens of megabytes.
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += n;
    }
    // A file that shrank since fstat ends the first loop early and is cut to what was read.
    bytes.truncate(done);
    // What a file that grew meanwhile holds beyond, up to the cap.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Growth is accepted only within the cap: with maxBytes 100, a 90-byte file that gained 20
        // bytes fails.
        if (n < 0 || bytes.size() + n > maxBytes)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

std::optional<QByteArray> readOwnFile(const QString &path, qint64 maxBytes)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO, which fstat in readOpenFile then rejects
    // as not regular.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    auto bytes = readOpenFile(fd, maxBytes);
    ::close(fd);
    return bytes;
}

namespace {

// Reads exactly `length` bytes from the start; false when the file is
// shorter now than when it was measured.
bool readExactly(int fd, char *into, size_t length)
{
    size_t done = 0;
    while (done < length) {
        // pread at each offset from the start, so the descriptor's current position does not
        // matter.
        const ssize_t n = ::pread(fd, into + done, length - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

std::optional<OwnedBytes> readOpenFileShared(int fd, qint64 maxBytes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes)
        return std::nullopt;
    // An empty file gives an empty view and a null keeper.
    if (st.st_size == 0)
        return OwnedBytes{};
    const auto length = size_t(st.st_size);
    // Anonymous memory populated in one call and filled by one read: a
    // history of ten 100,000-file sweeps is some 200 MB, and page faults one
    // at a time would cost more than the copy.
    void *address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return std::nullopt;
    ::madvise(address, length, MADV_POPULATE_WRITE);
    // The keeper exists before the read, so a failed read unmaps the memory when the keeper goes
    // out of scope.
    std::shared_ptr<const void> keeper(address, [length](const void *owned) {
        ::munmap(const_cast<void *>(owned), length);
    });
    // Only the size measured by fstat is read: later growth is ignored, and a shrink fails.
    if (!readExactly(fd, static_cast<char *>(address), length))
        return std::nullopt;
    ::mprotect(address, length, PROT_READ);
    return OwnedBytes{QByteArrayView(static_cast<const char *>(address), qsizetype(length)), std::move(keeper)};
}

std::optional<OwnedBytes> readOwnFileShared(const QString &path, qint64 maxBytes)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    auto bytes = readOpenFileShared(fd, maxBytes);
    ::close(fd);
    return bytes;
}

bool syncFolder(const QString &folder)
{
    // fsync on the folder's own descriptor keeps its entries, such as a name just renamed into it.
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace tidwick
