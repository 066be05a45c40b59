#include "scan/ParallelWalk.h"

#include "scan/DirectoryReader.h"
#include "scan/ExcludedPaths.h"

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tidwick {

char *threadReadBuffer()
{
    thread_local std::unique_ptr<char[]> buffer(new char[DirectoryReader::bufferSize]);
    return buffer.get();
}

FolderTask::FolderTask(ParallelWalk &walk, std::string rootPath) : m_walk(walk), m_path(std::move(rootPath))
{
    m_nameStart = m_path.rfind('/') == std::string::npos ? 0 : m_path.rfind('/') + 1;
}

FolderTask::FolderTask(FolderTask &parent, std::string_view name)
    : m_walk(parent.m_walk), m_parent(&parent), m_path(parent.m_path)
{
    appendPathComponent(m_path, name);
    m_nameStart = m_path.size() - name.size();
}

bool FolderTask::stopRequested() const
{
    return m_walk.m_stop.stop_requested();
}

void FolderTask::open()
{
    if (!m_parent) {
        // The root is chosen by the caller, not met in a listing, so a link to it is followed.
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        m_fd = openFolderAt(m_parent->m_fd, m_path.c_str() + m_nameStart);
        m_parent->releaseFd();
    }
    struct statx stx {};
    if (m_fd < 0 || ::statx(m_fd, "", AT_EMPTY_PATH, STATX_TYPE, &stx) != 0)
        return;
    m_device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    const bool mountRoot = (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
                           && (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    m_mountPoint = m_parent && (mountRoot || (m_parent->m_device && m_device != m_parent->m_device));
}

void FolderTask::releaseFd()
{
    if (m_fdUsers.fetch_sub(1) == 1 && m_fd >= 0)
        ::close(m_fd);
}

void FolderTask::run(void *argument)
{
    auto *task = static_cast<FolderTask *>(argument);
    if (task->stopRequested()) {
        if (task->m_parent)
            task->m_parent->releaseFd();
    } else {
        task->open();
    }
    const std::uint32_t subfolders = task->m_fd >= 0 && !task->stopRequested() ? task->list() : 0;
    // The listing itself counts as one piece, so the folder cannot finish
    // before every subfolder task has been handed out.
    task->m_pending.store(int(subfolders) + 1);
    task->m_fdUsers.store(int(subfolders) + 1);
    for (std::uint32_t i = 0; i < subfolders; ++i)
        task->m_walk.m_pool.push({run, task->subfolder(i)});
    task->releaseFd();
    completeOne(task);
}

void FolderTask::completeOne(FolderTask *task)
{
    while (task && task->m_pending.fetch_sub(1) == 1) {
        FolderTask *parent = task->m_parent;
        ParallelWalk &walk = task->m_walk;
        task->finish();
        delete task;
        if (!parent) {
            WorkPool &pool = walk.m_pool;
            walk.m_done.store(true);
            pool.wakeHelpers();  // the walk may be gone from here on
        }
        task = parent;
    }
}

void ParallelWalk::run(FolderTask *root)
{
    m_pool.push({FolderTask::run, root});
    m_pool.helpUntil([this] { return m_done.load(); });
}

} // namespace tidwick
