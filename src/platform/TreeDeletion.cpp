/*
 * Deletes a file or a whole folder tree on Linux through descriptors, without following links or
 * crossing into another file system. deleteTree opens the target, lets leftAloneReason and
 * wayReason refuse it, and hands a folder to deleteFolder, which checks that the opened folder is
 * still the target and runs Deletion. Deletion walks depth first on an explicit stack of Frames,
 * removing files as it meets them and each folder once its names are done. It carries on past
 * failures, keeping only the first error sentence from removalErrorText.
 */
#include "platform/TreeDeletion.h"

#include "platform/FileInfo.h"
#include "platform/MountTable.h"
#include "platform/VolumeChecks.h"

#include <QFile>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tidwick {

namespace {

// Folders open at once during one deletion; a deeper tree is left in place
// (and reported) rather than run the process out of descriptors.
constexpr std::size_t maxOpenFolders = 256;

// One open folder on the stack. Its names are read once, when it is pushed, so entries created
// later are never seen and its own removal then fails.
struct Frame {
    int fd = -1;
    QByteArray path;  // for the mount check and error sentences
    QList<QByteArray> names;
    qsizetype next = 0;
};

class Deletion
{
public:
    Deletion(const QByteArray &realStart, const MountTable &mounts) : m_realStart(realStart)
    {
        // Mount paths are stored joined to realStart, the same way removeEntry builds paths, so
        // they match only when realStart is the folder's resolved path.
        for (const std::string &below : mounts.below(realStart.toStdString()))
            m_mountsBelow.insert(realStart + '/' + QByteArray::fromStdString(below));
    }

    // Empties the open folder `fd` (taking ownership) and everything below.
    void emptyFolder(int fd, dev_t device)
    {
        m_device = device;
        // The start frame's descriptor is closed when that frame pops. The start folder itself is
        // not removed here, because no parent frame remains; deleteFolder removes it.
        m_stack.push_back({fd, m_realStart, listNames(fd, m_realStart)});
        while (!m_stack.empty())
            step();
    }

    const std::optional<QString> &firstError() const { return m_error; }

    void note(const QByteArray &path, int error)
    {
        if (!m_error)
            m_error = removalErrorText(QFile::decodeName(path), error, false);
    }
    void note(const QByteArray &path, const QString &reason)
    {
        if (!m_error)
            m_error = removalErrorText(QFile::decodeName(path), reason, false);
    }

private:
    void step()
    {
        Frame &top = m_stack.back();
        // All names are handled, so the folder is closed, popped and removed from the parent
        // frame's descriptor. An entry left inside makes that removal fail too, but note keeps the
        // entry's own earlier error.
        if (top.next == top.names.size()) {
            ::close(top.fd);
            const QByteArray path = top.path;
            m_stack.pop_back();
            if (!m_stack.empty()
                && ::unlinkat(m_stack.back().fd, baseName(path).constData(), AT_REMOVEDIR) != 0)
                note(path, errno);
            return;
        }
        // `next` is advanced before removeEntry, which may push onto m_stack and move its frames,
        // leaving `top` unusable.
        const QByteArray name = top.names.at(top.next++);
        removeEntry(top.fd, top.path + '/' + name, name);
    }

    void removeEntry(int parent, const QByteArray &path, const QByteArray &name)
    {
        // A mount point is skipped by path before anything touches it, so a
        // dead network mount cannot hang the deletion.
        if (m_mountsBelow.contains(path))
            return note(path, EXDEV);
        struct stat st;
        if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0)
            return errno == ENOENT ? void() : note(path, errno);
        if (!S_ISDIR(st.st_mode)) {
            if (::unlinkat(parent, name.constData(), 0) != 0 && errno != ENOENT)
                note(path, errno);
            return;
        }
        // A folder on another device, or at a mount root, is left in place with ownVolumeReason's
        // sentence.
        if (st.st_dev != m_device || isMountRoot(parent, name))
            return note(path, ownVolumeReason(parent, name, st));
        // With 256 frames open, a deeper folder is left in place and reported as ENAMETOOLONG.
        if (m_stack.size() >= maxOpenFolders)
            return note(path, ENAMETOOLONG);
        const int fd = ::openat(parent, name.constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return note(path, errno);
        struct stat opened;
        // The open folder must be the one fstatat saw; a folder swapped in between the two calls
        // is left.
        if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
            ::close(fd);  // swapped for something else meanwhile
            return note(path, EAGAIN);
        }
        m_stack.push_back({fd, path, listNames(fd, path)});
    }

    QList<QByteArray> listNames(int fd, const QByteArray &path)
    {
        QList<QByteArray> names;
        // fdopendir takes over the descriptor it is given, and closedir closes it. Listing through
        // a duplicate keeps the frame's own descriptor open for the unlinkat calls that follow.
        const int copy = ::dup(fd);
        DIR *dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
        if (!dir) {
            if (copy >= 0)
                ::close(copy);
            note(path, errno);
            return names;
        }
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        ::closedir(dir);
        return names;
    }

    static bool isMountRoot(int parent, const QByteArray &name)
    {
        struct statx sx;
        // When statx fails, the folder is not treated as a mount root; the device comparison in
        // removeEntry still applies.
        if (::statx(parent, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, 0, &sx) != 0)
            return false;
        return isMountRootStatus(sx);
    }

    static QByteArray baseName(const QByteArray &path)
    {
        // A path with no slash is returned whole, since lastIndexOf gives -1.
        return path.mid(path.lastIndexOf('/') + 1);
    }

    QByteArray m_realStart;
    QSet<QByteArray> m_mountsBelow;
    dev_t m_device = 0;
    std::vector<Frame> m_stack;
    std::optional<QString> m_error;
};

// Empties the opened start folder by descriptors, then removes it by name
// from its parent.
std::optional<QString> deleteFolder(const OpenedTarget &start, const MountTable &mounts)
{
    const int fd = ::openat(start.parentFd(), start.name().constData(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return removalErrorText(start.path(), errno, false);
    struct stat opened;
    // The same swap check as in removeEntry, this time against the status OpenedTarget recorded.
    if (::fstat(fd, &opened) != 0 || opened.st_ino != start.status().st_ino
        || opened.st_dev != start.status().st_dev) {
        ::close(fd);  // swapped for something else meanwhile
        return removalErrorText(start.path(), EAGAIN, false);
    }
    // For the mount check and the sentences only.
    const QString real = descriptorPath(fd);
    // Falls back to the path as given when descriptorPath finds none.
    const QByteArray realStart = QFile::encodeName(real.isEmpty() ? start.path() : real);
    Deletion deletion(realStart, mounts);
    deletion.emptyFolder(fd, opened.st_dev);
    // After emptying, the start folder is removed by name from its parent's descriptor. A failure
    // is kept only when no earlier error exists.
    if (::unlinkat(start.parentFd(), start.name().constData(), AT_REMOVEDIR) != 0)
        deletion.note(realStart, errno);
    return deletion.firstError();
}

} // namespace

QString removalErrorText(const QString &path, int error, bool toTrash)
{
    return removalErrorText(path, QString::fromLocal8Bit(std::strerror(error)), toTrash);
}

QString removalErrorText(const QString &path, const QString &reason, bool toTrash)
{
    // "/a/b.txt" with the reason "Permission denied" and toTrash false gives "“b.txt” couldn’t be
    // removed. Permission denied."
    return QStringLiteral("\u201C%1\u201D couldn\u2019t be %2. %3.")
        .arg(fileName(path), toTrash ? QStringLiteral("moved to the Trash") : QStringLiteral("removed"),
             reason);
}

std::optional<QString> deleteTree(const RemovalTarget &target, const std::optional<MountTable> &mounts,
                                  const IgnoredFolders &ignored, const QString &trash)
{
    // When no table was read, the target is opened with an empty MountTable.
    const OpenedTarget start(target, mounts.value_or(MountTable()), false);
    if (!start.isOpen())
        return start.error();
    if (auto refusal = leftAloneReason(start, mounts, ignored, false))
        return refusal;
    if (auto refusal = wayReason(start, trash, false))
        return refusal;
    // Anything other than a folder, a symbolic link included, is unlinked by name from the opened
    // parent, so the link goes and not what it points to.
    if (S_ISDIR(start.status().st_mode))
        return deleteFolder(start, *mounts);  // a folder goes only by a table read
    if (::unlinkat(start.parentFd(), start.name().constData(), 0) != 0)
        return removalErrorText(start.path(), errno, false);
    return std::nullopt;
}

} // namespace tidwick
