/*
 * Sets up file system faults for removal tests with Linux system calls and command-line tools: a
 * private mount namespace, bind and tmpfs mounts, a FUSE mount that never replies, loop-mounted
 * btrfs and ext4 images, and the immutable inode flag. Each guard records in its constructor
 * whether its setup took, and its destructor undoes only that, so a test checks isMounted or isSet
 * and skips otherwise. Most mounts are detached lazily in case lookups are still pending, while
 * LoopDrive::unplug unmounts plainly.
 */
#include "support/FileFaults.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <fcntl.h>
#include <linux/btrfs.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tidwick::testing {

namespace {

bool setImmutable(const QString &path, bool on)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO or device. O_NOFOLLOW makes a link fail
    // instead of flagging its target.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; the other inode flags just read are written back as they
        // were.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Runs a tool, its chatter discarded; true when it ended with status 0.
bool runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    // A tool that runs past 60 seconds, crashes or exits with a non-zero status counts as a
    // failure.
    return process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

} // namespace

bool enterPrivateMountNamespace()
{
    // Marking / recursively private after unshare keeps the test's mounts from propagating to the
    // namespace it left.
    return ::unshare(CLONE_NEWNS) == 0
           && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool bindMount(const QString &from, const QString &onto)
{
    return ::mount(QFile::encodeName(from).constData(), QFile::encodeName(onto).constData(), nullptr, MS_BIND,
                   nullptr)
           == 0;
}

TmpfsMount::TmpfsMount(const QString &folder) : m_folder(folder)
{
    // The size option caps the tmpfs at 16 MiB.
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=16m") == 0;
}

TmpfsMount::~TmpfsMount()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

SilentMount::SilentMount(const QString &folder) : m_folder(folder)
{
    m_fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // The fd option hands the mount the open device descriptor. rootmode=40000 marks the root as a
    // directory (S_IFDIR in octal), and user and group 0 make root the owner.
    const QByteArray options = "fd=" + QByteArray::number(m_fd) + ",rootmode=40000,user_id=0,group_id=0";
    m_mounted = ::mount("silent", QFile::encodeName(folder).constData(), "fuse", MS_NOSUID | MS_NODEV,
                        options.constData())
                == 0;
    // When the mount fails, the device is closed at once, so isSilent reports false.
    if (!m_mounted)
        answer();
}

SilentMount::~SilentMount()
{
    // The device is closed before the detached unmount, so lookups still waiting below the folder
    // fail rather than hang.
    answer();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void SilentMount::answer()
{
    // Closing the device's last descriptor ends the connection.
    if (m_fd >= 0)
        ::close(m_fd);
    // With -1, later calls do nothing and isSilent is false.
    m_fd = -1;
}

BtrfsMount::BtrfsMount(const QString &image, const QString &folder) : m_folder(folder)
{
    const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                           QStringLiteral("/bin")};
    const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.btrfs"), sbin);
    const QString mount = QStandardPaths::findExecutable(QStringLiteral("mount"), sbin);
    QFile file(image);
    // Mixed block groups let a file system this small exist.
    m_mounted = !mkfs.isEmpty() && !mount.isEmpty() && file.open(QIODevice::WriteOnly) && file.resize(32 << 20)
                && runQuietly(mkfs, {QStringLiteral("-q"), QStringLiteral("--mixed"), image})
                && runQuietly(mount, {QStringLiteral("-o"), QStringLiteral("loop"), image, folder});
}

BtrfsMount::~BtrfsMount()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool LoopDrive::makeExt4(const QString &image)
{
    const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                           QStringLiteral("/bin")};
    const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4"), sbin);
    QFile file(image);
    // 8 << 20 is 8 MiB, and -F lets mkfs.ext4 format a regular file without asking.
    return !mkfs.isEmpty() && file.open(QIODevice::WriteOnly) && file.resize(8 << 20)
           && runQuietly(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), image});
}

LoopDrive::LoopDrive(const QString &image, const QString &folder) : m_folder(folder)
{
    const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                           QStringLiteral("/bin")};
    const QString mount = QStandardPaths::findExecutable(QStringLiteral("mount"), sbin);
    m_mounted = !mount.isEmpty() && runQuietly(mount, {QStringLiteral("-o"), QStringLiteral("loop"), image, folder});
}

LoopDrive::~LoopDrive()
{
    unplug();
}

void LoopDrive::unplug()
{
    // With no flags the unmount fails while the drive is busy, yet m_mounted is cleared either
    // way, so the destructor does not try again.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), 0);
    m_mounted = false;
}

bool BtrfsMount::makeSubvolume(const QString &path)
{
    // The path is split at its last slash: "/mnt/vol/sub" gives the parent "/mnt/vol" and the name
    // "sub".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QByteArray name = QFile::encodeName(path.mid(slash + 1));
    const int fd = ::open(QFile::encodeName(path.left(slash)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The name must fit in args.name. Because args is zeroed, a name of at most
    // BTRFS_PATH_NAME_MAX bytes keeps a terminating zero after it.
    if (fd < 0 || name.isEmpty() || name.size() > BTRFS_PATH_NAME_MAX) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    btrfs_ioctl_vol_args args {};
    std::memcpy(args.name, name.constData(), std::size_t(name.size()));
    const bool made = ::ioctl(fd, BTRFS_IOC_SUBVOL_CREATE, &args) == 0;
    ::close(fd);
    return made;
}

ImmutableFlag::ImmutableFlag(const QString &path) : m_path(path)
{
    // m_set records whether this guard set the flag, so clear never removes a flag it did not set.
    m_set = setImmutable(path, true);
}

ImmutableFlag::~ImmutableFlag()
{
    clear();
}

void ImmutableFlag::clear()
{
    if (m_set)
        setImmutable(m_path, false);
    // Clearing m_set makes a later clear or the destructor do nothing. movedTo only changes which
    // path gets cleared.
    m_set = false;
}

} // namespace tidwick::testing
