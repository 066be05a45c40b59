/*
 * Decides whether a start that is or holds a volume of its own must stay, and words the reason.
 * mountInsideRefusal asks the mount table only. ownVolumeReason first checks whether something is
 * mounted at the name itself, then compares devices with the parent folder, and only then asks
 * hasSubvolumes which of two remaining reasons applies. Each helper works from an already open
 * parent descriptor or from paths, opening nothing below the target.
 */
#include "platform/VolumeChecks.h"

#include "platform/FileInfo.h"
#include "platform/RemovalChecks.h"
#include "platform/RemovalTarget.h"
#include "platform/TreeDeletion.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tidwick {

namespace {

// statfs(2) f_type values of the file systems whose subvolumes are folders
// with a device of their own.
constexpr unsigned long btrfsMagic = 0x9123683E;
constexpr unsigned long bcachefsMagic = 0xCA451A4E;

// Avoids a doubled slash at the root: "/" and "etc" give "/etc", while "/home" and "x" give
// "/home/x"; the name bytes are decoded with Qt's local file-name encoding.
QString joinedName(const QString &folder, const QByteArray &name)
{
    const QString decoded = QFile::decodeName(name);
    return folder == QLatin1String("/") ? folder + decoded : folder + QLatin1Char('/') + decoded;
}

// AT_SYMLINK_NOFOLLOW asks about a link itself and AT_NO_AUTOMOUNT keeps an automount point from
// being triggered; a failing statx counts as no mount root.
bool isStatxMountRoot(int parentFd, const char *name)
{
    struct statx sx {};
    if (::statx(parentFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, 0, &sx) != 0)
        return false;
    return isMountRootStatus(sx);
}

} // namespace

std::optional<QString> mountInsideRefusal(const OpenedTarget &target, const MountTable &mounts, bool toTrash)
{
    // Anything that is not a folder cannot have a file system mounted below it, so only folders
    // reach the mount table.
    if (!S_ISDIR(target.status().st_mode))
        return std::nullopt;
    // The kernel's path is the one the table speaks of; the path as given
    // is asked too, in case the kernel could not tell.
    const QString real = joinedName(target.realParent(), target.name());
    // The item is refused when either path has a mount below it, and passes only when both are
    // clear.
    if (!mounts.hasMountBelow(QFile::encodeName(real).toStdString())
        && !mounts.hasMountBelow(QFile::encodeName(target.path()).toStdString()))
        return std::nullopt;
    return removalErrorText(target.path(), mountedInsideReason(), toTrash);
}

QString ownVolumeReason(int parentFd, const QByteArray &name, const struct stat &entry)
{
    struct stat parent {};
    // Short-circuit order matters: fstat runs only when statx saw no mount root, and a failed
    // fstat or a device equal to the parent's also gives the mounted-there reason.
    if (isStatxMountRoot(parentFd, name.constData()) || ::fstat(parentFd, &parent) != 0
        || parent.st_dev == entry.st_dev)
        return mountedThereReason();
    // Here the device differs from the parent's; the parent's file system type decides between the
    // subvolume reason and the other-device reason.
    if (hasSubvolumes(parentFd))
        return QStringLiteral("It is a separate subvolume, so it was left alone");
    return QStringLiteral("It is on another device than its folder, so it was left alone");
}

bool hasSubvolumes(int fd)
{
    struct statfs fs {};
    // A failing fstatfs counts as a file system without subvolumes.
    if (::fstatfs(fd, &fs) != 0)
        return false;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == btrfsMagic || type == bcachefsMagic;
}

QString noTrashReason(bool inSubvolume)
{
    return inSubvolume ? QStringLiteral("It is in a separate subvolume, where no Trash can take it, so it stays where it is")
                       : QStringLiteral("No Trash on its file system can take it, so it stays where it is");
}

} // namespace tidwick
