#pragma once

#include "platform/RemovalTarget.h"

#include <QDateTime>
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
    // What the user must read whatever else is said, by the path it is
    // about: a folder left in the Trash with a file system mounted inside it.
    QMap<QString, QString> warnings = {};
    // The file system of each Trash folder used other than the home one
    // (see volumeIdentity), so its items can be found again wherever it is
    // mounted next.
    QMap<QString, QString> volumes = {};
};

// What putting one item back from the Trash did.
enum class PutBackResult {
    restored,    // it is back at its old place
    notInTrash,  // nothing of ours is at the Trash path any more
    inTheWay,    // something else is at the old place; nothing was moved
    failed,      // its folder could not be made, or the move failed
    // Still in the Trash, but not known for the item that went from there:
    noRecord,           // its .trashinfo is gone
    recordedElsewhere,  // its .trashinfo names another place
    infoCovered,        // a file system is mounted on the Trash's info/
    volumeAway,         // its file system is not mounted (a drive that is away)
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
    // Told of each item before it is moved, with the path it is about to
    // take in the Trash (before its .trashinfo claims that name, so every
    // claim is in a record), on the removal's thread, so a record of it can
    // outlive a process killed mid-way. Told again with another path when
    // that name was taken meanwhile.
    // Answers whether that record is written: when it is not, the item
    // stays and nothing after it moves. The move may still fail: `holds`
    // tells afterwards. Told again with an empty Trash path when an item
    // that moved had to come back (a file system got mounted inside it
    // meanwhile).
    using MoveObserver = std::function<bool(const QString &originalPath, const QString &trashPath)>;
    // Asked before any item told to the observer moves: whether every
    // record written so far is on the disk. When they are not, none of
    // those items moves, nor anything after. A removal may tell several
    // items, then ask once and move them. Unset: a record written is on
    // the disk.
    using RecordSync = std::function<bool()>;

    virtual ~FileRemoval() = default;
    // `ignoredFolders`: the folders the ignore list's entries mean (see
    // meantFolder): absolute, a ".." in them left to the file system.
    virtual RemovalOutcome moveToTrash(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders,
                                       const MoveObserver &moved, const RecordSync &synced) = 0;
    RemovalOutcome moveToTrash(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders,
                               const MoveObserver &moved)
    {
        return moveToTrash(targets, ignoredFolders, moved, {});
    }
    RemovalOutcome moveToTrash(const QList<RemovalTarget> &targets) { return moveToTrash(targets, {}, {}, {}); }
    virtual RemovalOutcome deletePermanently(const QList<RemovalTarget> &targets,
                                             const QStringList &ignoredFolders) = 0;
    RemovalOutcome deletePermanently(const QList<RemovalTarget> &targets) { return deletePermanently(targets, {}); }
    // Creates the missing folders above `originalPath`, then moves the item
    // back; never replaces anything at `originalPath`.
    virtual PutBackResult putBack(const QString &trashPath, const QString &originalPath) = 0;
    // Whether the Trash holds an item at `trashPath` whose .trashinfo names
    // `originalPath` as its place.
    virtual bool holds(const QString &trashPath, const QString &originalPath) = 0;
    // A move written down that never happened (its run was killed between
    // the two): removes the .trashinfo that claims `trashPath` for
    // `originalPath` when no item is at `trashPath`. Anything else is left.
    virtual void forgetUnmoved(const QString &trashPath, const QString &originalPath) = 0;
    // A power cut can keep a move into the Trash and lose the text of its
    // .trashinfo (written, never synced): when the item is at `trashPath`
    // in a Trash and its .trashinfo is empty or all NUL bytes, it is
    // written again, on the disk, naming `originalPath` as the place and
    // `deletedAt`. A .trashinfo that is missing or holds text is left as
    // it is. Whether it was written.
    virtual bool rewriteEmptiedRecord(const QString &trashPath, const QString &originalPath,
                                      const QDateTime &deletedAt) = 0;
    // The folder that holds the user's trashed files, created when missing.
    virtual QString trashFilesFolder() = 0;
};

} // namespace tidwick
