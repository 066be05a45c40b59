#pragma once

#include <QString>

namespace tidwick::testing {

// Faults on real files for removal tests. CI runs as root, where a mode of
// 000 stops nothing; these need root too, and tests skip when they fail.

// Moves this process into a mount namespace of its own, so the mounts a
// test makes vanish with it. Call from initTestCase, before threads start.
bool enterPrivateMountNamespace();

// Binds the folder `from` at `onto`, as an fstab bind line does.
bool bindMount(const QString &from, const QString &onto);

// A small tmpfs mounted at `folder` while the guard lives.
class TmpfsMount
{
public:
    explicit TmpfsMount(const QString &folder);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool isMounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A file system mounted at `folder` that never answers, as a network share
// whose server went away: every lookup below the folder waits. Made with
// the kernel's user-space file system device, whose requests nobody reads.
// answer() ends the wait (each lookup then fails), as does the guard's end.
// Needs root and /dev/fuse; isMounted() is false without them.
class SilentMount
{
public:
    explicit SilentMount(const QString &folder);
    ~SilentMount();
    SilentMount(const SilentMount &) = delete;
    SilentMount &operator=(const SilentMount &) = delete;

    bool isMounted() const { return m_mounted; }
    // Whether it still holds its lookups.
    bool isSilent() const { return m_fd >= 0; }
    void answer();

private:
    QString m_folder;
    int m_fd = -1;
    bool m_mounted = false;
};

// A small btrfs file system, made in the file `image` and mounted through a
// loop device at `folder` while the guard lives. Needs root and mkfs.btrfs
// (btrfs-progs); isMounted() is false where either is missing.
class BtrfsMount
{
public:
    BtrfsMount(const QString &image, const QString &folder);
    ~BtrfsMount();
    BtrfsMount(const BtrfsMount &) = delete;
    BtrfsMount &operator=(const BtrfsMount &) = delete;

    bool isMounted() const { return m_mounted; }
    // A subvolume at `path` (its folder must exist): a folder with a device
    // of its own, though nothing is mounted there.
    static bool makeSubvolume(const QString &path);

private:
    QString m_folder;
    bool m_mounted = false;
};

// A drive as a file: an ext4 file system made in `image` (by makeExt4),
// mounted through a loop device at `folder` while the guard lives, and
// unplugged (unmounted) at will. Needs root, loop devices and mkfs.ext4;
// isMounted() is false where one is missing.
class LoopDrive
{
public:
    static bool makeExt4(const QString &image);
    LoopDrive(const QString &image, const QString &folder);
    ~LoopDrive();
    LoopDrive(const LoopDrive &) = delete;
    LoopDrive &operator=(const LoopDrive &) = delete;

    bool isMounted() const { return m_mounted; }
    void unplug();

private:
    QString m_folder;
    bool m_mounted = false;
};

// The immutable flag (chattr +i) on a file or folder while the guard lives:
// nothing in an immutable folder can be renamed, removed or added.
class ImmutableFlag
{
public:
    explicit ImmutableFlag(const QString &path);
    ~ImmutableFlag();
    ImmutableFlag(const ImmutableFlag &) = delete;
    ImmutableFlag &operator=(const ImmutableFlag &) = delete;

    bool isSet() const { return m_set; }
    void clear();
    // The flagged file or folder was moved (into the Trash): clear it there.
    void movedTo(const QString &path) { m_path = path; }

private:
    QString m_path;
    bool m_set = false;
};

} // namespace tidwick::testing
