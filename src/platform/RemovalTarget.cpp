/*
 * Checks a removal target just before it goes: the parent folder is opened by path as an O_PATH
 * descriptor, and the last name is looked at through that descriptor without following links. The
 * mount table is asked before the name is touched, so a listed mount point is never stat'ed. A
 * name that is a mount root, or whose device and inode differ from the scanner's identity, yields
 * an error sentence and no descriptor; otherwise OpenedTarget keeps the descriptor, name and
 * status. wayReason climbs with ".." to refuse folders that hold the Trash or a link on the
 * target's path, and lookAtPart gives scanners the same look without keeping anything open.
 */
#include "platform/RemovalTarget.h"

#include "platform/FileInfo.h"
#include "platform/RemovalChecks.h"
#include "platform/TreeDeletion.h"
#include "platform/VolumeChecks.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace tidwick {

namespace {

// A descriptor that names the folder without reading it: enough for the
// *at calls, and no read permission needed.
constexpr int parentFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// By the table alone: nothing under the name is touched. Only a name that
// ends some mount path costs the parent's real path.
bool listedAsMountPoint(int parentFd, const QByteArray &name, const MountTable &mounts)
{
    // The cheap test comes first: only a mount path ending in "/name" makes the full comparison
    // worth it; name "data" matches both "/mnt/data" and "/srv/data", so the parent's real path
    // decides.
    const std::string tail = '/' + name.toStdString();
    const bool candidate = std::any_of(mounts.mounts().begin(), mounts.mounts().end(),
                                       [&](const MountPoint &mount) { return mount.path.ends_with(tail); });
    if (!candidate)
        return false;
    // An empty real path counts as not listed, leaving fstatat and isMountRootAt to decide; for
    // parent "/" the joined path would be "//name", hence the tail alone.
    const std::string parent = QFile::encodeName(descriptorPath(parentFd)).toStdString();
    return !parent.empty() && mounts.isMountPoint(parent == "/" ? tail : parent + tail);
}

// The parent of a path opened, and its last component looked at.
struct Look {
    // Owned: the destructor closes it unless release() has handed it on, and copying is deleted so
    // it is closed once.
    int parentFd = -1;
    QByteArray name;
    struct stat status {};
    int error = 0;
    bool isMountPoint = false;
    bool listed = false;  // a mount point by the table: `status` unread

    Look() = default;
    Look(const Look &) = delete;
    ~Look()
    {
        if (parentFd >= 0)
            ::close(parentFd);
    }
    int release() { return std::exchange(parentFd, -1); }
};

void lookAt(const QString &path, const MountTable &mounts, Look &look)
{
    // Example: "/home/u/x" gives parent "/home/u" and name "x"; "/x" has its slash at 0, so the
    // parent is "/".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    look.name = QFile::encodeName(path.mid(slash + 1));
    // A relative path, or a last component that is empty, "." or "..", names no entry of the
    // parent, so EINVAL is set before anything is opened.
    if (!path.startsWith(QLatin1Char('/')) || look.name.isEmpty() || look.name == "." || look.name == "..") {
        look.error = EINVAL;
        return;
    }
    const QByteArray parent = slash == 0 ? QByteArray("/") : QFile::encodeName(path.left(slash));
    look.parentFd = ::open(parent.constData(), parentFlags);
    if (look.parentFd < 0) {
        look.error = errno;
        return;
    }
    if (listedAsMountPoint(look.parentFd, look.name, mounts)) {
        look.isMountPoint = look.listed = true;
        return;
    }
    // The name is judged as itself, a link not followed, and an automount point is not triggered
    // by looking.
    if (::fstatat(look.parentFd, look.name.constData(), &look.status, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0) {
        look.error = errno;
        return;
    }
    // Catches mount roots that the table did not list.
    look.isMountPoint = isMountRootAt(look.parentFd, look.name.constData(), look.status);
}

// Whether `folder` is the folder open at `fd` or one above it, by device
// and inode, going up with ".." as the kernel resolves it.
bool isAtOrAbove(const struct stat &folder, int fd)
{
    constexpr int deepest = 4096;
    // A duplicate, so the loop can close each level it leaves while the caller's descriptor stays
    // open; the climb is capped at 4096 steps.
    int current = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    bool found = false;
    for (int depth = 0; current >= 0 && depth < deepest; ++depth) {
        struct stat here;
        if (::fstat(current, &here) != 0)
            break;
        if (here.st_dev == folder.st_dev && here.st_ino == folder.st_ino) {
            found = true;
            break;
        }
        // The top is reached when ".." cannot be opened or is the same folder as here, as at "/".
        const int up = ::openat(current, "..", parentFlags);
        struct stat above;
        const bool top = up < 0 || ::fstat(up, &above) != 0
                         || (above.st_dev == here.st_dev && above.st_ino == here.st_ino);
        ::close(current);
        current = up;
        if (top)
            break;
    }
    // After a match or the top, one descriptor may still be open.
    if (current >= 0)
        ::close(current);
    return found;
}

// Whether `folder` is or holds the folder at `path` (links on the way followed).
bool holdsPath(const struct stat &folder, const QString &path)
{
    // Opening follows links, so the folder compared is where the path leads; a path that cannot be
    // opened is held by nothing.
    const int fd = ::open(QFile::encodeName(path).constData(), parentFlags);
    if (fd < 0)
        return false;
    const bool holds = isAtOrAbove(folder, fd);
    ::close(fd);
    return holds;
}

// Whether `folder` holds a link that lies on `path`, before its last name.
bool holdsLinkOnPath(const struct stat &folder, const QString &path)
{
    // Each prefix before a slash is tried, skipping the root's: for "/a/b/c" that is "/a" and
    // "/a/b", never "c" itself.
    for (qsizetype slash = path.indexOf(QLatin1Char('/'), 1); slash > 0;
         slash = path.indexOf(QLatin1Char('/'), slash + 1)) {
        const QString way = path.left(slash);
        const auto st = lstatPath(way);
        if (st && S_ISLNK(st->st_mode) && holdsPath(folder, parentFolder(way)))
            return true;
    }
    return false;
}

} // namespace

// Files and links return none at once; the Trash test comes before the link test, so a folder
// holding both reports the Trash.
std::optional<QString> wayReason(const OpenedTarget &target, const QString &trash, bool toTrash)
{
    if (!S_ISDIR(target.status().st_mode))
        return std::nullopt;
    if (!trash.isEmpty() && holdsPath(target.status(), trash))
        return removalErrorText(target.path(), holdsTrashReason(), toTrash);
    if (holdsLinkOnPath(target.status(), target.path()))
        return removalErrorText(target.path(), holdsItsLinkReason(), toTrash);
    return std::nullopt;
}

// A device different from the parent's is a mount root; a bind mount of the same file system
// shares the device, so statx attributes decide, and a failed statx counts as no mount.
bool isMountRootAt(int parentFd, const char *name, const struct stat &entry)
{
    struct stat parent;
    if (::fstat(parentFd, &parent) == 0 && parent.st_dev != entry.st_dev)
        return true;
    struct statx sx {};
    if (::statx(parentFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, 0, &sx) != 0)
        return false;
    return isMountRootStatus(sx);
}

FileIdentity identityOf(const struct stat &st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

std::optional<FileIdentity> identityAt(const QString &path)
{
    const auto st = lstatPath(path);
    return st ? std::optional(identityOf(*st)) : std::nullopt;
}

// Checks in order: an error looking, a mount point, then identity; a target without an identity
// always counts as changed.
OpenedTarget::OpenedTarget(const RemovalTarget &target, const MountTable &mounts, bool toTrash)
    : m_path(QDir::cleanPath(target.path))
{
    Look look;
    lookAt(m_path, mounts, look);
    m_name = look.name;
    if (look.error != 0)
        m_error = removalErrorText(m_path, look.error, toTrash);
    else if (look.isMountPoint)
        m_error = removalErrorText(m_path,
                                   look.listed ? mountedThereReason()
                                               : ownVolumeReason(look.parentFd, look.name, look.status),
                                   toTrash);
    else if (!target.identity || identityOf(look.status) != *target.identity)
        m_error = removalErrorText(m_path, changedReason(), toTrash);
    // On error the Look destructor closes the parent, so isOpen() is false and the status stays
    // zeroed.
    if (!m_error.isEmpty())
        return;
    m_status = look.status;
    m_parentFd = look.release();
}

OpenedTarget::~OpenedTarget()
{
    if (m_parentFd >= 0)
        ::close(m_parentFd);
}

// Falls back to resolving the path text, used only when it still reaches the held folder by device
// and inode; otherwise the unresolved parent text is returned.
QString OpenedTarget::realParent() const
{
    const QString real = descriptorPath(m_parentFd);
    if (!real.isEmpty())
        return real;
    // Without /proc: the path resolved, when it still leads to the folder held open.
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash <= 0 ? QStringLiteral("/") : m_path.left(slash);
    const QString resolved = resolvedPath(parent);
    struct stat held;
    struct stat there;
    if (::fstat(m_parentFd, &held) == 0 && ::stat(QFile::encodeName(resolved).constData(), &there) == 0
        && held.st_dev == there.st_dev && held.st_ino == there.st_ino)
        return resolved;
    return parent;
}

// A status only when the look neither failed nor met a mount point, so a missing or mounted path
// gives none.
PartLook lookAtPart(const QString &path, const MountTable &mounts)
{
    Look look;
    lookAt(QDir::cleanPath(path), mounts, look);
    PartLook part;
    part.isMountPoint = look.isMountPoint;
    if (look.error == 0 && !look.isMountPoint)
        part.status = look.status;
    return part;
}

} // namespace tidwick
