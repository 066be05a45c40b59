#pragma once

#include "platform/MountTable.h"
#include "scan/WalkMarks.h"
#include "scan/WideListing.h"
#include "scan/WorkPool.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tidwick {

class ParallelWalk;

// What a walk needs besides its root: the pool it runs on, the mount points
// it must never enter, and how many folder descriptors the walks of the
// process may keep open for subfolders waiting their turn (-1: a share of
// RLIMIT_NOFILE; 0: none, every folder with subfolders walks them alone).
struct WalkSetup {
    WorkPool *pool = &WorkPool::shared();
    MountTable mounts = currentMounts().value_or(MountTable());
    int openFolderLimit = -1;
};

// One folder of a parallel walk. The walk opens it relative to its parent's
// descriptor, lets the subclass list it, runs each subfolder the listing
// found as a task of its own, and calls finish() once the folder and all
// its subfolders are done, on whichever thread completes last. Nothing
// waits for anything; results reach the parent through finish(), in the
// parent's own slots, so the outcome does not depend on timing.
//
// A task keeps only its own name and its parent; a full path is built when
// something must be shown. While the walks hold fewer descriptors than
// their limit, a folder keeps its descriptor until its subfolders have
// opened theirs. Past the limit, a folder walks its subtree on its own
// thread, depth first, keeping few descriptors and climbing back through
// ".." (checked against the folder it left, else reopened by name from an
// open ancestor, never through a link).
//
// A folder of very many entries is still listed once, by its own task;
// list() hands the status calls to the pool through wideListing().
class FolderTask
{
public:
    // A root folder opened by the caller, with its device and inode.
    // `pathIsReal`: no link lies on its path, so the path finds the mounts below.
    struct OpenRoot {
        int fd;
        dev_t device;
        ino_t inode;
        bool pathIsReal;
    };

    virtual ~FolderTask();
    FolderTask(const FolderTask &) = delete;
    FolderTask &operator=(const FolderTask &) = delete;

protected:
    FolderTask(ParallelWalk &walk, std::string rootPath);
    // A root whose own link is followed, or not, whatever the walk's rule.
    FolderTask(ParallelWalk &walk, std::string rootPath, bool followLink);
    // A root folder the caller opened and identified (see OpenRoot); the
    // walk lists it from that descriptor and closes it.
    FolderTask(ParallelWalk &walk, std::string rootPath, const OpenRoot &opened);
    FolderTask(FolderTask &parent, std::string_view name);

    // Lists the open folder (fd()) and returns how many subfolders it found;
    // subfolder(i) then makes the task for each. Runs only when the folder
    // opened, is not a mount point and the walk is not cancelled.
    virtual std::uint32_t list() = 0;
    virtual FolderTask *subfolder(std::uint32_t index) = 0;
    // Hands the result on; the task is deleted right after.
    virtual void finish() = 0;

    int fd() const { return m_fd; }
    // The folder's own name as listed; the root's is its path.
    std::string_view name() const { return m_name; }
    // The full path, built from the chain of names: only for what is shown.
    std::string path() const;
    bool isRoot() const { return m_parent == nullptr; }
    // A mount point met after all: a folder on another device, or a mount of the same one.
    bool isMountPoint() const { return m_mountPoint; }
    bool stopRequested() const;
    // For list(): examines a wide folder's entries on several threads (see WideListing).
    WideListing wideListing(WideListing::Take take) const;
    // How the walk treats a listed name; asked before anything touches the entry.
    WalkMark markOf(std::string_view name) const { return m_marks ? m_marks->markOf(name) : WalkMark::none; }

private:
    friend class ParallelWalk;
    struct Frame;

    static void run(void *task);
    FolderTask *runOne();
    static void completeOne(FolderTask *task);
    void open();
    bool openAt(int dirFd);
    bool readIdentity();
    std::uint32_t listIfOpen();
    void releaseFd();
    void hold();
    void closeFd();
    void walkAlone(std::uint32_t subfolders);
    bool regain(FolderTask &child, const std::vector<Frame> &stack);
    bool reopenByName(const std::vector<Frame> &stack);

    ParallelWalk &m_walk;
    FolderTask *m_parent = nullptr;
    std::string m_name;
    const WalkMarks::Node *m_marks = nullptr;
    std::unique_ptr<WalkMarks> m_rootMarks;  // a root's own: what its subfolders' nodes point into
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_mountPoint = false;
    bool m_followLink = false;  // a root's
    bool m_realPath = false;  // a root's: its path holds no link
    bool m_held = false;  // counted among the descriptors kept for waiting subfolders
    std::atomic<int> m_fdUsers{0};
    std::atomic<int> m_pending{0};
};

// Runs one walk on the pool, from one root or several (a list of places,
// each with its own results); the calling thread helps until every root
// task has finished, and only it is woken at the end. A walk started from
// inside a task of the pool (a package measured during another walk) runs
// on the calling thread alone, one root after another.
class ParallelWalk
{
public:
    // `excluded`: standardized absolute paths left out, as the file system
    // spells them. The root is looked up as a path (a link to it is
    // followed) unless `followRootLink` is false.
    ParallelWalk(const WalkSetup &setup, std::stop_token stop, std::vector<std::string> excluded = {},
                 bool followRootLink = true);

    // Takes ownership of the root tasks.
    void run(FolderTask *root);
    void run(const std::vector<FolderTask *> &roots);
    const std::stop_token &stopToken() const { return m_stop; }

private:
    friend class FolderTask;

    void markBelow(const std::string &root, int rootFd, bool rootIsReal, WalkMarks &marks) const;
    bool mayHoldFolder() const;
    void runAlone(FolderTask *root);

    WorkPool &m_pool;
    const MountTable &m_mounts;
    std::stop_token m_stop;
    std::vector<std::string> m_excluded;
    bool m_followRootLink;
    int m_openFolderLimit;
    std::atomic<std::size_t> m_rootsLeft{0};
    WorkPool::Wait m_wait;
};

// A listing buffer of the calling thread, one for each listing in progress
// on it (a walk nested in another's listing gets a buffer of its own).
class ListingBuffer
{
public:
    ListingBuffer();
    ~ListingBuffer();
    ListingBuffer(const ListingBuffer &) = delete;
    ListingBuffer &operator=(const ListingBuffer &) = delete;

    char *data() const { return m_data; }

private:
    char *m_data;
};

// `folder` + "/" + `name`, in place.
void appendPathComponent(std::string &folder, std::string_view name);

} // namespace tidwick
