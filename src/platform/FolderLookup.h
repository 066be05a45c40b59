#pragma once

#include "model/FileIdentity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace tidwick {

// Which folder a path is, by device and inode, so that one folder reached
// by two paths (a bind mount, a second mount of the same file system, a
// link) is known for one. Every call reads the disk: off the main thread.

// The folder open at `folderFd` and each folder above it up to the root,
// as the kernel walks up ("..", which leaves a mount for the folder it is
// mounted on).
QList<FileIdentity> folderAndAbove(int folderFd);

// The folders that hold whatever lies in `folder`: itself (open at
// `folderFd`) and those above it where it really is, and each folder on
// its path as written, links followed.
QList<FileIdentity> holdingFolders(int folderFd, const QString &folder);

// What the file system says of a path an ignored folder is named by.
struct FolderLook {
    enum class Answer {
        found,       // something is there (it may not be a folder)
        missing,     // nothing is there
        unanswered,  // the file system did not answer in time
    };
    Answer answer = Answer::unanswered;
    QString realPath;                      // a folder's, links and ".." resolved by the kernel
    std::optional<FileIdentity> identity;  // what is there, links followed; none when unreadable
    QList<FileIdentity> above;             // the folders above a folder, where it really is
};

// How long a caller waits for a lookup: a folder on a disk that answers
// does so in well under a millisecond, a network share that answers in a
// few; a share that stopped answering never does.
inline constexpr std::chrono::milliseconds folderLookupGrace{2000};

// Looks the paths up on worker threads and waits for all of them, each no
// longer than `grace` after its lookup started: a file system that stopped
// answering (a dead network share) holds the caller no longer than that,
// and its path reads unanswered. A few workers take the paths in turn; one
// whose lookup goes slow is left to it and another takes its place, so a
// long list costs a few threads and a dead share holds up no other path.
// A lookup left behind goes on alone; asking for the same path meanwhile
// joins it rather than starting another, and waits only what is left of
// its grace.
QList<FolderLook> lookUpFolders(const QStringList &paths, std::chrono::milliseconds grace = folderLookupGrace);

// The lookup itself, on the calling thread: it may wait as long as the
// file system does.
FolderLook lookUpFolderNow(const QString &path);

} // namespace tidwick
