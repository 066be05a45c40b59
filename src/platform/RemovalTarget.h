#pragma once

#include "model/FileIdentity.h"
#include "platform/MountTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace tidwick {

// One path to remove and the object a scanner found there. Without an
// identity, nothing that is there now can be the object that was found.
struct RemovalTarget {
    QString path;
    std::optional<FileIdentity> identity = std::nullopt;
};

FileIdentity identityOf(const struct stat &st);

// Whether `name` in the open folder `parentFd` is the root of a mount:
// another file system, or a bind mount of the folder's own. `entry` is the
// name's status, not followed.
bool isMountRootAt(int parentFd, const char *name, const struct stat &entry);
// What is at the path now, its last component not followed; none when nothing is.
std::optional<FileIdentity> identityAt(const QString &path);

// A target's parent folder held open, with the target checked in it: the
// name there is still the object that was found (device and inode, not
// followed), nothing is mounted on it, and it lies on its parent's device.
// The parent is looked up as a path, so the user's own links on the way
// are followed; whoever removes the target then works on the descriptor
// by name, never on the path again.
class OpenedTarget
{
public:
    // `mounts` is asked before the name is touched, so a mount that never
    // answers cannot hang the removal. `toTrash` words the error.
    OpenedTarget(const RemovalTarget &target, const MountTable &mounts, bool toTrash);
    ~OpenedTarget();
    OpenedTarget(const OpenedTarget &) = delete;
    OpenedTarget &operator=(const OpenedTarget &) = delete;

    bool isOpen() const { return m_parentFd >= 0; }
    // Why it could not be opened, as a sentence; empty when open.
    const QString &error() const { return m_error; }

    const QString &path() const { return m_path; }
    int parentFd() const { return m_parentFd; }
    const QByteArray &name() const { return m_name; }
    const struct stat &status() const { return m_status; }
    // The parent's path as the kernel knows it (links resolved).
    QString realParent() const;

private:
    QString m_path;
    QByteArray m_name;
    int m_parentFd = -1;
    struct stat m_status {};
    QString m_error;
};

// Why an opened folder stays where it is whatever road handed it, as the
// sentence the user reads; none when it may go. A part reached through a
// link is taken where the link leads, never the link itself nor the way to
// it: a folder that holds a link on the target's path (taking it would take
// the link and what the user arranged around it), or that holds `trash`
// (the Trash folder the removal works with: emptying it is every earlier
// removal's undo), stays. A file or a link holds nothing.
std::optional<QString> wayReason(const OpenedTarget &target, const QString &trash, bool toTrash);

// What a scanner about to offer a path finds there: the path's own status,
// or none when it is missing or a mount point (a mounted file system is
// never offered, nor is anything on it counted).
struct PartLook {
    std::optional<struct stat> status;
    bool isMountPoint = false;
};
PartLook lookAtPart(const QString &path, const MountTable &mounts);

} // namespace tidwick
