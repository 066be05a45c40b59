/*
 * Recognises a removable file system wherever it is mounted and finds where a Trash item on it now
 * lies. volumeIdentity names a file system by UUID or statfs id, and only for mounts the
 * MountTable shows on a block device. trashRootOf and topOfTrash derive the mount top from an
 * item's Trash path. findVolume combines these to say whether the file system is at its old top,
 * mounted elsewhere, or away, and VolumePlace::relocated rewrites paths from the old top to the
 * new one.
 */
#include "platform/TrashVolumes.h"

#include "platform/FileInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace tidwick {

namespace {

std::string native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The UUID udev lists for the block device `device`, when it lists one.
std::optional<QString> listedUuid(dev_t device)
{
    const QString folder = QStringLiteral("/dev/disk/by-uuid");
    DIR *listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return std::nullopt;
    std::optional<QString> found;
    // stat follows each link to its device node, so the node's st_rdev is compared with the st_dev
    // of the file system; the first match wins.
    while (const dirent *entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat st;
        const QByteArray path = QFile::encodeName(folder) + '/' + entry->d_name;
        if (::stat(path.constData(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == device) {
            found = QFile::decodeName(entry->d_name);
            break;
        }
    }
    ::closedir(listing);
    return found;
}

bool onBlockDevice(const QString &path, const MountTable &mounts)
{
    const auto mount = mounts.holding(native(QDir::cleanPath(path)));
    // A major number of 0 marks a device with no block device behind it, such as a network share
    // or a memory file system; this is decided from the table alone.
    return mount && mount->major != 0;
}

} // namespace

std::optional<QString> volumeIdentity(const QString &path, const MountTable &mounts)
{
    // Checked before stat, so a path on a share is never touched.
    if (!onBlockDevice(path, mounts))
        return std::nullopt;
    struct stat st;
    if (::stat(native(path).c_str(), &st) != 0)
        return std::nullopt;
    if (const auto uuid = listedUuid(st.st_dev))
        return QStringLiteral("uuid:") + *uuid;
    struct statfs fs;
    if (::statfs(native(path).c_str(), &fs) != 0)
        return std::nullopt;
    int words[2];
    static_assert(sizeof words == sizeof fs.f_fsid);
    std::memcpy(words, &fs.f_fsid, sizeof words);
    // An all-zero id gives no identity. Otherwise each word becomes 8 zero-padded hex digits, read
    // as unsigned: words 0x1a2b and 0xff give "fsid:00001a2b:000000ff".
    if (words[0] == 0 && words[1] == 0)
        return std::nullopt;
    return QStringLiteral("fsid:%1:%2").arg(quint32(words[0]), 8, 16, QLatin1Char('0')).arg(quint32(words[1]), 8, 16,
                                                                                              QLatin1Char('0'));
}

QString trashRootOf(const QString &trashPath)
{
    return parentFolder(parentFolder(QDir::cleanPath(trashPath)));
}

QString topOfTrash(const QString &trashRoot)
{
    if (fileName(trashRoot).startsWith(QLatin1String(".Trash-")))
        return parentFolder(trashRoot);
    if (fileName(parentFolder(trashRoot)) == QLatin1String(".Trash"))
        return parentFolder(parentFolder(trashRoot));
    return QString();
}

QString VolumePlace::relocated(const QString &path) const
{
    if (kind != Kind::moved || oldTop.isEmpty())
        return path;
    if (path == oldTop)
        return newTop;
    // The slash keeps oldTop "/media/a" from matching "/media/ab". For "/" the prefix stays "/".
    // With oldTop "/media/a" and newTop "/run/b", "/media/a/x/y" becomes "/run/b/x/y".
    const QString prefix = oldTop == QLatin1String("/") ? oldTop : oldTop + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return path;
    return joinedPath(newTop, path.mid(prefix.size()));
}

VolumePlace findVolume(const QString &trashPath, const QString &identity, const MountTable &mounts)
{
    VolumePlace place;
    place.oldTop = topOfTrash(trashRootOf(trashPath));
    // A Trash that is not at a mount's top, such as the home Trash, stays of kind same with an
    // empty oldTop.
    if (place.oldTop.isEmpty())
        return place;
    const auto atOldTop = mounts.holding(native(place.oldTop));
    // Kind same needs a mount whose path is exactly the old top and whose identity matches. Being
    // a folder inside some other mount is not enough.
    if (atOldTop && atOldTop->path == native(place.oldTop) && volumeIdentity(place.oldTop, mounts) == identity)
        return place;
    // Elsewhere: a mount of the same file system whose top holds the item's
    // Trash folder.
    const QString inside = QDir::cleanPath(trashPath).mid(place.oldTop.size());
    for (const MountPoint &mount : mounts.mounts()) {
        // Mounts with no block device are passed over before any stat, as in volumeIdentity.
        if (mount.major == 0)
            continue;
        const QString top = QFile::decodeName(QByteArray::fromStdString(mount.path));
        if (top == place.oldTop)
            continue;
        // A match needs the same identity and also an existing Trash folder under the new top; the
        // first mount that passes becomes newTop.
        if (volumeIdentity(top, mounts) != identity || !lstatPath(trashRootOf(QDir::cleanPath(top + inside))))
            continue;
        place.kind = VolumePlace::Kind::moved;
        place.newTop = top;
        return place;
    }
    // Kind away also covers an identity that matches no mount, including one that could not be
    // read anywhere.
    place.kind = VolumePlace::Kind::away;
    return place;
}

} // namespace tidwick
