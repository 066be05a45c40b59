/*
 * Builds and tears down awkward on-disk shapes with POSIX calls where Qt's path-based API cannot
 * reach: files whose blocks are reserved rather than written, hard links and padded symbolic
 * links, names made of raw bytes, and folder chains deeper than any path could spell. Creation
 * works relative to open folder descriptors with openat and mkdirat. Removal walks the same way
 * with unlinkat, trying a plain unlink first and emptying a folder only when that fails. Failures
 * come back as -1 or false, or are passed over where a best effort is enough.
 */
#include "support/DiskFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick::testing {

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

void emptyAsAFileManagerWould(const QString &files)
{
    for (const QString &name : folderEntries(files)) {
        const QString path = files + QLatin1Char('/') + name;
        const QFileInfo info(path);
        // The link test comes first because QFileInfo follows links, so a link to a folder would
        // otherwise count as a folder and removeRecursively would reach what its target holds.
        if (info.isSymLink() || !info.isDir())
            QFile::remove(path);
        else
            QDir(path).removeRecursively();
    }
}

QString allocateFile(const QString &path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The path is returned even when the open fails, so the caller notices the failure only
    // because the file is absent.
    if (fd < 0)
        return path;
    // With zero bytes nothing is reserved, and the file stays empty because O_TRUNC already cut
    // it.
    if (bytes > 0)
        ::posix_fallocate(fd, 0, bytes);
    ::close(fd);
    return path;
}

bool makeHardLink(const QString &existing, const QString &link)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
}

QString makeBulkySymlink(const QString &path, const QString &target)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    // Leading slashes collapse when the link is followed, so ////a reaches the same place as /a;
    // they only lengthen the stored text.
    const QByteArray text = QByteArray(200, '/') + QFile::encodeName(target);
    ::symlink(text.constData(), QFile::encodeName(path).constData());
    return path;
}

QStringList listingOrder(const QString &folder)
{
    QStringList order;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    // A null dir, meaning the folder could not be opened, ends the loop at once and gives an empty
    // list.
    while (const dirent *entry = dir ? ::readdir(dir) : nullptr)
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            order.append(QFile::decodeName(entry->d_name));
    if (dir)
        ::closedir(dir);
    return order;
}

qint64 allocateAt(int dirFd, const char *name, qint64 bytes, const std::optional<QDateTime> &modified)
{
    const int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    if (bytes > 0)
        ::posix_fallocate(fd, 0, bytes);
    if (modified) {
        const qint64 ms = modified->toMSecsSinceEpoch();
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = ms / 1000;
        // Milliseconds are split into seconds and nanoseconds: 1500 ms gives tv_sec 1 and tv_nsec
        // 500000000, and access and modification time get the same value.
        times[0].tv_nsec = times[1].tv_nsec = (ms % 1000) * 1'000'000;
        ::futimens(fd, times);
    }
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    // st_blocks counts 512-byte units, so the result is the space actually allocated. This can be
    // rounded up past `bytes`: one byte on 4096-byte blocks reads as 4096.
    return known ? qint64(st.st_blocks) * 512 : -1;
}

qint64 allocateRawNamed(const QString &folder, const QByteArray &name, qint64 bytes,
                        const std::optional<QDateTime> &modified)
{
    QDir().mkpath(folder);
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return -1;
    const qint64 allocated = allocateAt(dirFd, name.constData(), bytes, modified);
    ::close(dirFd);
    return allocated;
}

bool makeRawNamedFolder(const QString &folder, const QByteArray &name)
{
    QDir().mkpath(folder);
    // The raw name is appended after the folder is encoded, so bytes that are not valid UTF-8
    // reach mkdir untouched.
    return ::mkdir((QFile::encodeName(folder + QLatin1Char('/')) + name).constData(), 0755) == 0;
}

bool makeFolderChain(const QString &base, const QByteArray &name, int depth,
                     const std::function<void(int fd, int level)> &eachLevel)
{
    QDir().mkpath(base);
    int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 1; level <= depth && fd >= 0; ++level) {
        // Each level is made and opened relative to the one before, and the parent is closed only
        // afterwards. A failure leaves fd at -1, which ends the loop and makes the result false.
        const int next = ::mkdirat(fd, name.constData(), 0755) == 0
                             ? ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                             : -1;
        ::close(fd);
        fd = next;
        if (fd >= 0 && eachLevel)
            eachLevel(fd, level);
    }
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

namespace {

// Removes what an open folder holds, folders one level deep, except `keep`.
void emptyFolder(int fd, const QByteArray &keep)
{
    // fdopendir takes ownership of the descriptor it is given, so it gets a duplicate. closedir
    // then closes only the copy, and the caller's fd stays open.
    DIR *dir = ::fdopendir(::dup(fd));
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0 || keep == name)
            continue;
        // A plain unlink removes files and links. When it fails, the entry is treated as a folder:
        // it is opened without following links, emptied recursively (keeping nothing), then
        // removed.
        if (::unlinkat(fd, name, 0) == 0)
            continue;
        const int inner = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner >= 0) {
            emptyFolder(inner, QByteArray());
            ::close(inner);
        }
        ::unlinkat(fd, name, AT_REMOVEDIR);
    }
    ::closedir(dir);
}

void removeTreeAt(int parentFd, const char *name, int depthLeft)
{
    // Files and links go with the first unlink. When depthLeft reaches 0 the descent stops, so
    // folders past 200 levels stay, and with them every ancestor, since a folder that still holds
    // something cannot be removed.
    if (::unlinkat(parentFd, name, 0) == 0 || depthLeft == 0)
        return;
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    if (DIR *dir = ::fdopendir(fd)) {
        // Names are gathered before anything is removed, so deleting entries cannot disturb the
        // readdir stream being walked.
        QList<QByteArray> names;
        while (const dirent *entry = ::readdir(dir))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names.append(entry->d_name);
        for (const QByteArray &inner : names)
            removeTreeAt(::dirfd(dir), inner.constData(), depthLeft - 1);
        ::closedir(dir);
    } else {
        ::close(fd);
    }
    ::unlinkat(parentFd, name, AT_REMOVEDIR);
}

} // namespace

void removeTree(const QString &path)
{
    removeTreeAt(AT_FDCWD, QFile::encodeName(path).constData(), 200);
}

void removeFolderChain(const QString &base, const QByteArray &name)
{
    // Down to the last level, then back up through "..", emptying and
    // removing one level at a time.
    int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int depth = 0;
    // Counts the levels descended: with three levels below base, depth ends at 3 and fd sits on
    // the deepest one. O_NOFOLLOW stops the descent at a link named `name`.
    for (int next; fd >= 0 && (next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) >= 0;
         ++depth) {
        ::close(fd);
        fd = next;
    }
    for (; fd >= 0 && depth > 0; --depth) {
        // Everything except an entry named `name` goes. That entry is the next level down, which
        // the previous step has already removed.
        emptyFolder(fd, name);
        // Climbing through ".." from the descriptor never spells the path, which may be far too
        // long to pass to any call.
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = up;
        if (fd >= 0)
            ::unlinkat(fd, name.constData(), AT_REMOVEDIR);
    }
    if (fd >= 0)
        ::close(fd);
}

} // namespace tidwick::testing
