#pragma once

#include "platform/FileRemoval.h"
#include "platform/MountTable.h"

#include <QString>
#include <functional>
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
// parent's descriptor, never over anything. The .trashinfo claims a free
// name first (a name taken in files/, say by another program's leftover,
// is passed over); `observer` then writes the move down and must answer
// that the record is on disk, else nothing moves. A folder is looked at
// again at once in the Trash, with the table `mounts` reads then: when a
// file system got mounted inside it meanwhile (or the table can't be
// read), it goes back to its place by descriptors, its .trashinfo goes,
// and `observer` is told with an empty Trash path; else it is held for
// its run's last look. `aroundMove` runs just before the rename (false)
// and just after it succeeded (true).
TrashMove moveIntoTrash(const OpenedTarget &item, const TrashSlot &slot, const FileRemoval::MoveObserver &observer,
                        const MountReader &mounts, const std::function<void(bool moved)> &aroundMove = {});

// One removal's moves into the Trash, gathered into its outcome. A mount
// whose target was looked up before a folder's rename lands inside it a
// moment later, in the Trash: so the folders moved are held (by their old
// parents' descriptors), and once the kernel has reported no mount or
// unmount for a moment, the table is read again and those a mount reached
// go back. Held folders are looked at in small batches and at the end.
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
