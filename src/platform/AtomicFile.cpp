#include "platform/AtomicFile.h"

#include <QFile>
#include <cerrno>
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

bool makeFolders(const QString &folder)
{
    struct stat st;
    if (::stat(native(folder).constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !makeFolders(folder.left(slash)))
        return false;
    return ::mkdir(native(folder).constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace

bool writeAll(int fd, QByteArrayView data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, size_t(data.size() - done));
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
    QByteArray temporary = native(path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1)) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    ::close(fd);
    struct stat st;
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
    bytes.truncate(done);
    // What a file that grew meanwhile holds beyond, up to the cap.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || bytes.size() + n > maxBytes)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

std::optional<QByteArray> readOwnFile(const QString &path, qint64 maxBytes)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    auto bytes = readOpenFile(fd, maxBytes);
    ::close(fd);
    return bytes;
}

std::optional<MappedFile> mapOwnFile(const QString &path, qint64 maxBytes)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    if (st.st_size == 0) {
        ::close(fd);
        return MappedFile{};
    }
    const auto length = size_t(st.st_size);
    // Populated at once: the caller reads it all, and faults one page at a
    // time cost more than the read itself.
    void *address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (address == MAP_FAILED)
        return std::nullopt;
    std::shared_ptr<const void> keeper(address, [length](const void *mapped) {
        ::munmap(const_cast<void *>(mapped), length);
    });
    return MappedFile{QByteArrayView(static_cast<const char *>(address), qsizetype(length)), std::move(keeper)};
}

} // namespace tidwick
