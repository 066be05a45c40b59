#pragma once

#include "platform/FileRemoval.h"
#include "platform/MountTable.h"

#include <QString>
#include <functional>
#include <QByteArray>
#include <memory>
#include <optional>
#include <vector>

namespace tidwick {

class OpenedTarget;
struct HeldFolder;

using MountReader = std::function<std::optional<MountTable>()>;

// Where one item goes: a Trash folder holding files/ and info/, and the
// path its .trashinfo records.
struct TrashSlot {
    QString root;
    QString infoPath;
};

// What moving one item did.
struct TrashMove {
    std::optional<QString> trashPath = {};  // where it is in the Trash now
    QString error = {};                     // why it is not there, or what to know of it there
    bool stop = false;                      // its record couldn't be written: nothing more may move
    std::shared_ptr<HeldFolder> held = {};  // a folder moved: to be looked at again (see TrashRun)
    QString warning = {};                   // what the user must read of it (see RemovalOutcome)
};

// Moves an opened item into the Trash at `slot` with one rename from its
// parent's descriptor, never over anything. `observer` writes the move down
// under a free name (a name taken in files/, say by another program's
// leftover, is passed over) and must answer that the record is on disk,
// else nothing moves; the .trashinfo then claims that name. Right before
// the rename the name in its folder must still be the item opened (device
// and inode) with nothing mounted on it, else it stays; what arrives in the
// Trash is confirmed to be the item, and anything that took its place in
// between goes back where it came from. A folder is looked at again at
// once in the Trash, with the table `mounts` reads then (read anew: a
// reading kept from before the rename names the mounts it carried at
// their old places): when a file system got mounted inside it meanwhile
// (or the table can't be read), it goes back to its place by descriptors,
// its .trashinfo goes, and `observer` is told with an empty Trash path;
// else it is held for its run's last look. `aroundMove` runs just before
// the rename (false) and just after it succeeded (true).
TrashMove moveIntoTrash(const OpenedTarget &item, const TrashSlot &slot, const FileRemoval::MoveObserver &observer,
                        const MountReader &mounts, const std::function<void(bool moved)> &aroundMove = {});

class TrashRun;

// Moves into the Trash a batch at a time, so that putting the records on
// the disk costs one sync a batch, not one a move: each item's move is
// written down as it comes, under a name nothing holds; then the records
// are synced together, and each item in turn claims its name (its
// .trashinfo written) and moves as moveIntoTrash moves it (a name taken
// meanwhile is written down again under another, synced alone). What each
// item did goes to `run` in the order the items came. A process killed or
// a power cut at any moment leaves no claim that the records don't name.
// `mounts` reads the table anew for each folder's look after its move.
class TrashBatch
{
public:
    TrashBatch(TrashRun &run, FileRemoval::MoveObserver written, FileRemoval::RecordSync synced,
               MountReader mounts);
    ~TrashBatch();  // what waits for the records' sync stays where it is
    TrashBatch(const TrashBatch &) = delete;
    TrashBatch &operator=(const TrashBatch &) = delete;

    // An item that stays where it is, with why. False when nothing more may move.
    bool refuse(const QString &path, const TrashMove &move);
    // An item checked and opened, to go to the Trash at `slot`; `aroundMove`
    // as moveIntoTrash takes it. False when nothing more may move.
    bool add(std::unique_ptr<OpenedTarget> item, const TrashSlot &slot,
             std::function<void(bool moved)> aroundMove = {});
    // Syncs the records, then claims and moves each item; false when nothing more may move.
    bool finish();

    struct OpenTrash;  // a Trash's files/ and info/ held open

private:
    struct Pending;
    std::shared_ptr<OpenTrash> trashAt(const QString &root);
    TrashMove moveClaimed(Pending &pending);

    TrashRun &m_run;
    FileRemoval::MoveObserver m_written;
    FileRemoval::RecordSync m_synced;
    MountReader m_mounts;
    std::vector<std::unique_ptr<Pending>> m_pending;
    std::vector<std::shared_ptr<OpenTrash>> m_trashes;  // open while the batch is
    qsizetype m_waiting = 0;  // items written down, not yet synced
    bool m_stopped = false;
};

// One removal's moves into the Trash, gathered into its outcome. A mount
// whose target was looked up before a folder's rename lands inside it a
// moment later, in the Trash: so the folders moved are held (by their old
// parents' descriptors), and once the kernel has reported no mount or
// unmount for a moment, the table is read anew (`mounts`) and those a
// mount reached go back. Held folders are looked at in small batches and
// at the end.
class TrashRun
{
public:
    TrashRun(FileRemoval::MoveObserver observer, MountReader mounts);
    ~TrashRun();
    TrashRun(const TrashRun &) = delete;
    TrashRun &operator=(const TrashRun &) = delete;

    // What moving the item at `path` did; false when nothing more may move.
    bool add(const QString &path, const TrashMove &move);
    RemovalOutcome finish();

private:
    void settle();

    FileRemoval::MoveObserver m_observer;
    MountReader m_mounts;
    RemovalOutcome m_outcome;
    std::vector<std::shared_ptr<HeldFolder>> m_held;
    int m_watchFd = -1;  // mountinfo, opened when the first folder of a batch was held
};

} // namespace tidwick
