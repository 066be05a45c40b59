#pragma once

#include "platform/RemovalTarget.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tidwick {

class MoveJournal;

// What one removal did: every path that went to the Trash, with the path it
// has there, and the first error met (or why it stopped). A path that did
// not move is simply not in `trashed`; callers decide what is gone by
// looking at the disk.
struct RemovalOutcome {
    QMap<QString, QString> trashed;
    std::optional<QString> error;
    bool usedTrash = true;  // false when the paths were deleted outright
    // The moves as written down while they happened; the record goes once
    // the last copy of this outcome does.
    std::shared_ptr<MoveJournal> journal;
};

// What putting one item back from the Trash did.
enum class PutBackResult {
    restored,    // it is back at its old place
    notInTrash,  // nothing of ours is at the Trash path any more
    inTheWay,    // something else is at the old place; nothing was moved
    failed,      // its folder could not be made, or the move failed
};

// Moves paths to the Trash, deletes them, and puts things back. A target is
// removed only while its path still leads to the object that was found
// there, it lies neither in nor (a folder) around a folder the user asked
// Tidwick to ignore, by where it really is and by the folder itself (device
// and inode), nor anywhere while an ignored folder doesn't answer, and
// nothing is mounted on it or below it (see OpenedTarget and
// leftAloneReason); otherwise it stays with
// a sentence in `error`, and nothing else is touched. A path that is a
// symbolic link is removed as the link, never through it. Every call
// blocks the calling thread; never call one on the main thread.
class FileRemoval
{
public:
    // Told of each item just before it is moved, with the path it is about
    // to take in the Trash (its .trashinfo already written), on the
    // removal's thread, so a record of it can outlive a process killed
    // mid-way. Answers whether that record is on disk: when it is not, the
    // item stays and nothing after it moves. The move may still fail:
    // `holds` tells afterwards. Told again with an empty Trash path when an
    // item that moved had to come back (a file system got mounted inside
    // it meanwhile).
    using MoveObserver = std::function<bool(const QString &originalPath, const QString &trashPath)>;

    virtual ~FileRemoval() = default;
    // `ignoredFolders`: the folders the ignore list's entries mean (see
    // meantFolder): absolute, a ".." in them left to the file system.
    virtual RemovalOutcome moveToTrash(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders,
                                       const MoveObserver &moved) = 0;
    RemovalOutcome moveToTrash(const QList<RemovalTarget> &targets) { return moveToTrash(targets, {}, {}); }
    virtual RemovalOutcome deletePermanently(const QList<RemovalTarget> &targets,
                                             const QStringList &ignoredFolders) = 0;
    RemovalOutcome deletePermanently(const QList<RemovalTarget> &targets) { return deletePermanently(targets, {}); }
    // Creates the missing folders above `originalPath`, then moves the item
    // back; never replaces anything at `originalPath`.
    virtual PutBackResult putBack(const QString &trashPath, const QString &originalPath) = 0;
    // Whether the Trash holds an item at `trashPath` whose .trashinfo names
    // `originalPath` as its place.
    virtual bool holds(const QString &trashPath, const QString &originalPath) = 0;
    // The folder that holds the user's trashed files, created when missing.
    virtual QString trashFilesFolder() = 0;
};

} // namespace tidwick
