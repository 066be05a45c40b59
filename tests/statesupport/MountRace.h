#pragma once

#include "platform/RecordingFileRemoval.h"
#include "support/FileFaults.h"

#include <QString>
#include <memory>

namespace tidwick::testing {

// A file system mounted inside a folder the moment it reaches the Trash,
// while another program makes something new at its old place: the folder
// can't go back and stays in the Trash. Needs a private mount namespace
// (root). The mount goes with the guard.
class MountRace
{
public:
    // `folder` holds a folder "sub"; `trashFiles` is the Trash's files/ it goes to.
    MountRace(RecordingFileRemoval &removal, const QString &folder, const QString &trashFiles);
    ~MountRace();
    MountRace(const MountRace &) = delete;
    MountRace &operator=(const MountRace &) = delete;

    // The warning the user must read about it.
    QString warning() const;
    bool happened() const;

private:
    RecordingFileRemoval &m_removal;
    QString m_folder;
    std::shared_ptr<std::unique_ptr<TmpfsMount>> m_mount;
};

} // namespace tidwick::testing
