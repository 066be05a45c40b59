#include "scan/WideListing.h"

#include "scan/WorkPool.h"

#include <condition_variable>
#include <fcntl.h>
#include <mutex>

namespace tidwick {

// What the listing thread shares with the pool's tasks. A task may run long
// after its folder's listing ended: it then finds nothing waiting and only
// lets go of this.
struct WideListing::Shared {
    Shared(int fd, std::stop_token stop) : fd(fd), stop(std::move(stop)) {}

    const int fd;
    const std::stop_token stop;
    std::mutex mutex;
    std::condition_variable examined;  // only the listing thread waits on it
    std::deque<WideBatch *> waiting;   // published and not yet claimed, oldest first
};

struct stat WideEntry::status() const
{
    struct stat st {};
    st.st_mode = mode;
    st.st_nlink = links;
    st.st_dev = device;
    st.st_ino = inode;
    st.st_blocks = blocks;
    st.st_mtim = modified;
    return st;
}

void WideBatch::clear()
{
    m_names.clear();
    m_entries.clear();
    m_done = false;
}

void WideBatch::examine(int fd, const std::stop_token &stop)
{
    std::size_t at = 0;
    for (WideEntry &entry : m_entries) {
        const char *name = m_names.data() + at;
        at += entry.nameLength + 1;
        struct stat st;
        if (!entry.examined || stop.stop_requested() || ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entry.readable = true;
        entry.mode = st.st_mode;
        entry.links = st.st_nlink;
        entry.device = st.st_dev;
        entry.inode = st.st_ino;
        entry.blocks = st.st_blocks;
        entry.modified = st.st_mtim;
    }
}

WideListing::WideListing(int fd, WorkPool &pool, std::stop_token stop, Take take)
    : m_fd(fd), m_pool(pool), m_stop(std::move(stop)), m_take(std::move(take)),
      m_limit(2 * (pool.workerCount() + 1))
{
}

WideListing::~WideListing()
{
    finish();
}

bool WideListing::admit(const DirectoryEntry &entry, bool needsStatus)
{
    if (!m_filling) {
        if (!needsStatus || ++m_needingStatus <= inlineEntries)
            return false;
        m_shared = std::make_shared<Shared>(m_fd, m_stop);
        m_filling = std::make_unique<WideBatch>();
        m_filling->m_entries.reserve(batchSize);
    }
    WideEntry wide;
    wide.nameLength = std::uint32_t(entry.length);
    wide.listedType = entry.type;
    wide.examined = needsStatus;
    m_filling->m_names.append(entry.name, entry.length + 1);
    m_filling->m_entries.push_back(wide);
    if (m_filling->size() == batchSize)
        publish();
    return true;
}

void WideListing::publish()
{
    WideBatch *batch = m_filling.get();
    m_listed.push_back(std::move(m_filling));
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->waiting.push_back(batch);
    }
    m_pool.push({help, new std::shared_ptr<Shared>(m_shared)});
    if (!m_spare.empty()) {
        m_filling = std::move(m_spare.back());
        m_spare.pop_back();
    } else {
        m_filling = std::make_unique<WideBatch>();
        m_filling->m_entries.reserve(batchSize);
    }
    takeDone();
    // A listing ahead of the pool examines batches itself rather than holding more names.
    while (m_listed.size() > m_limit) {
        if (!examineNext(*m_shared))
            waitForFront();
        takeDone();
    }
}

void WideListing::finish()
{
    if (!m_filling)
        return;
    if (m_filling->size() > 0) {
        m_listed.push_back(std::move(m_filling));
        const std::lock_guard lock(m_shared->mutex);
        m_shared->waiting.push_back(m_listed.back().get());
    }
    m_filling.reset();
    for (takeDone(); !m_listed.empty(); takeDone()) {
        if (!examineNext(*m_shared))
            waitForFront();
    }
    m_spare.clear();
}

// The batches done at the front, in listing order.
void WideListing::takeDone()
{
    while (!m_listed.empty()) {
        {
            const std::lock_guard lock(m_shared->mutex);
            if (!m_listed.front()->m_done)
                return;
        }
        m_take(*m_listed.front());
        m_listed.front()->clear();
        m_spare.push_back(std::move(m_listed.front()));
        m_listed.pop_front();
    }
}

// Claims the oldest batch waiting and examines it; false when none waits.
// The listing thread and the pool's tasks share this.
bool WideListing::examineNext(Shared &shared)
{
    WideBatch *batch = nullptr;
    {
        const std::lock_guard lock(shared.mutex);
        if (shared.waiting.empty())
            return false;
        batch = shared.waiting.front();
        shared.waiting.pop_front();
    }
    batch->examine(shared.fd, shared.stop);
    {
        const std::lock_guard lock(shared.mutex);
        batch->m_done = true;
    }
    shared.examined.notify_one();
    return true;
}

// Only a batch another thread has claimed can be outstanding here: it is
// being examined, so the wait is short and always ends.
void WideListing::waitForFront()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->examined.wait(lock, [&] { return m_listed.front()->m_done; });
}

void WideListing::help(void *argument)
{
    const std::unique_ptr<std::shared_ptr<Shared>> held(static_cast<std::shared_ptr<Shared> *>(argument));
    while (examineNext(**held)) {
    }
}

} // namespace tidwick
