#pragma once

#include "platform/MountTable.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace tidwick {

class OpenedTarget;

// A folder with a file system mounted anywhere below it is never moved nor
// deleted: moved to the Trash, it would carry the mounted data along, and
// emptying the Trash later would delete that data. Answered from the mount
// table alone, so nothing below the folder is opened (a dead network mount
// cannot hang it). The sentence why the target stays, or nothing.
std::optional<QString> mountInsideRefusal(const OpenedTarget &target, const MountTable &mounts, bool toTrash);

// Why a start that is a volume of its own is left alone: a file system
// mounted there, a subvolume of the file system the folder is on (btrfs
// gives each its own device without any mount), or another device.
// `entry` is the name's status in `parentFd`, not followed.
QString ownVolumeReason(int parentFd, const QByteArray &name, const struct stat &entry);

// Whether the open folder `fd` lies on a file system that splits itself
// into subvolumes, each with a device of its own.
bool hasSubvolumes(int fd);

// Why an item that no Trash can take stays where it is; `inSubvolume` when
// its folder lies in a subvolume that is not the top of a mount.
QString noTrashReason(bool inSubvolume);

} // namespace tidwick
