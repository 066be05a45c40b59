#pragma once

#include "platform/MountTable.h"

#include <QMap>
#include <QString>
#include <optional>

namespace tidwick {

// Items swept from another file system (a removable drive) go to that file
// system's own Trash, at its top. Such a drive may be away when its items
// are to come back, or mounted again at another path: it is known again by
// its file system, not its mount path.

// What names a file system wherever it is mounted: its UUID where the
// system lists one, else the id statfs gives (for ext4, made from its
// UUID). None for a file system on no block device (a network share, a
// memory file system), whose mount is never looked at in a search, so a
// share that stopped answering can't hang one.
std::optional<QString> volumeIdentity(const QString &path, const MountTable &mounts);

// The Trash folder an item in a Trash's files/ lies in: "/m/.Trash-1000"
// for "/m/.Trash-1000/files/x".
QString trashRootOf(const QString &trashPath);

// The mount top a Trash at a mount's top belongs to: "/m" for
// "/m/.Trash-1000" and "/m/.Trash/1000"; empty for any other folder.
QString topOfTrash(const QString &trashRoot);

// Where a Trash item, recorded with the identity of its Trash's file
// system, is now.
struct VolumePlace {
    enum class Kind { same, moved, away };
    Kind kind = Kind::same;
    QString oldTop;  // where the file system was mounted when the item went
    QString newTop;  // where it is mounted now (moved)

    // `path` with the old mount path replaced by the new one, when it lies
    // at or below the old one; else `path` as it is.
    QString relocated(const QString &path) const;
};
VolumePlace findVolume(const QString &trashPath, const QString &identity, const MountTable &mounts);

} // namespace tidwick
