#pragma once

#include "scan/WorkPool.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tidwick {

class ParallelWalk;

// One folder of a parallel walk. The walk opens it relative to its parent's
// descriptor, lets the subclass list it, runs each subfolder the listing
// found as a task of its own, and calls finish() once the folder and all
// its subfolders are done, on whichever thread completes last. Nothing
// waits for anything; results reach the parent through finish(), in the
// parent's own slots, so the outcome does not depend on timing.
class FolderTask
{
public:
    virtual ~FolderTask() = default;
    FolderTask(const FolderTask &) = delete;
    FolderTask &operator=(const FolderTask &) = delete;

protected:
    FolderTask(ParallelWalk &walk, std::string rootPath);
    FolderTask(FolderTask &parent, std::string_view name);

    // Lists the open folder (fd()) and returns how many subfolders it found;
    // subfolder(i) then makes the task for each. Runs only when the folder
    // opened and the walk is not cancelled.
    virtual std::uint32_t list() = 0;
    virtual FolderTask *subfolder(std::uint32_t index) = 0;
    // Hands the result on; the task is deleted right after.
    virtual void finish() = 0;

    int fd() const { return m_fd; }
    const std::string &path() const { return m_path; }
    std::string_view name() const { return std::string_view(m_path).substr(m_nameStart); }
    bool isRoot() const { return m_parent == nullptr; }
    // A mount point: a folder on another device, or a mount of the same one.
    bool isMountPoint() const { return m_mountPoint; }
    bool stopRequested() const;

private:
    friend class ParallelWalk;

    static void run(void *task);
    void open();
    void releaseFd();
    static void completeOne(FolderTask *task);

    ParallelWalk &m_walk;
    FolderTask *m_parent = nullptr;
    std::string m_path;
    std::size_t m_nameStart = 0;
    int m_fd = -1;
    std::optional<dev_t> m_device;
    bool m_mountPoint = false;
    std::atomic<int> m_fdUsers{0};
    std::atomic<int> m_pending{0};
};

// Runs one walk on the pool; the calling thread helps until the root task
// has finished.
class ParallelWalk
{
public:
    ParallelWalk(WorkPool &pool, std::stop_token stop) : m_pool(pool), m_stop(std::move(stop)) {}

    // Takes ownership of the root task.
    void run(FolderTask *root);
    const std::stop_token &stopToken() const { return m_stop; }

private:
    friend class FolderTask;

    WorkPool &m_pool;
    std::stop_token m_stop;
    std::atomic<bool> m_done{false};
};

// A listing buffer per thread, for listings that do not nest.
char *threadReadBuffer();

} // namespace tidwick
