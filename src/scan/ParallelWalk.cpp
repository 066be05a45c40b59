#include "scan/ParallelWalk.h"

#include "platform/FileInfo.h"
#include "scan/DirectoryReader.h"
#include "scan/LinkFreeOpen.h"

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tidwick {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Folder descriptors that the walks of the process keep open for
// subfolders waiting their turn. The others (a folder being listed, the
// one a thread walks from) are a few per thread at most.
std::atomic<int> g_heldFolders{0};

// A quarter of the descriptors the process may open, leaving the rest to
// everything else it does. Read once: a walk is too short to pay for asking.
int defaultOpenFolderLimit()
{
    static const int folders = [] {
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return 256;
        return int(std::clamp<rlim_t>(limit.rlim_cur / 4, 8, 256));
    }();
    return folders;
}

bool statFolder(int fd, struct statx &stx)
{
    return ::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO, &stx) == 0;
}

bool isSameFolder(int fd, dev_t device, ino_t inode)
{
    struct statx stx {};
    return statFolder(fd, stx) && makedev(stx.stx_dev_major, stx.stx_dev_minor) == device
           && stx.stx_ino == inode;
}

// The path the kernel knows for an open folder, links resolved.
std::string realPathOf(int fd, const std::string &fallback)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || std::size_t(length) >= target.size() || target.front() != '/')
        return fallback;
    target.resize(std::size_t(length));
    return target;
}

thread_local std::vector<std::unique_ptr<char[]>> t_listingBuffers;
thread_local std::size_t t_listingDepth = 0;

} // namespace

ListingBuffer::ListingBuffer()
{
    if (t_listingBuffers.size() <= t_listingDepth)
        t_listingBuffers.push_back(std::make_unique<char[]>(DirectoryReader::bufferSize));
    m_data = t_listingBuffers[t_listingDepth++].get();
}

ListingBuffer::~ListingBuffer()
{
    --t_listingDepth;
}

void appendPathComponent(std::string &folder, std::string_view name)
{
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    folder.append(name);
}

struct FolderTask::Frame {
    FolderTask *task;
    std::uint32_t next;
    std::uint32_t count;
};

FolderTask::FolderTask(ParallelWalk &walk, std::string rootPath)
    : FolderTask(walk, std::move(rootPath), walk.m_followRootLink)
{
}

FolderTask::FolderTask(ParallelWalk &walk, std::string rootPath, bool followLink)
    : m_walk(walk), m_name(std::move(rootPath)), m_followLink(followLink)
{
}

FolderTask::FolderTask(ParallelWalk &walk, std::string rootPath, const OpenRoot &opened)
    : m_walk(walk),
      m_name(std::move(rootPath)),
      m_fd(opened.fd),
      m_device(opened.device),
      m_inode(opened.inode),
      m_realPath(opened.pathIsReal)
{
}

FolderTask::FolderTask(FolderTask &parent, std::string_view name)
    : m_walk(parent.m_walk),
      m_parent(&parent),
      m_name(name),
      m_marks(parent.m_marks ? parent.m_marks->child(name) : nullptr)
{
}

FolderTask::~FolderTask()
{
    closeFd();
}

std::string FolderTask::path() const
{
    std::vector<const FolderTask *> chain;
    for (const FolderTask *task = this; task; task = task->m_parent)
        chain.push_back(task);
    std::string full = chain.back()->m_name;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        appendPathComponent(full, (*it)->m_name);
    return full;
}

WideListing FolderTask::wideListing(WideListing::Take take) const
{
    return WideListing(m_fd, m_walk.m_pool, m_walk.m_stop, std::move(take));
}

bool FolderTask::stopRequested() const
{
    return m_walk.m_stop.stop_requested();
}

void FolderTask::open()
{
    if (m_parent) {
        openAt(m_parent->m_fd);
        return;
    }
    if (m_fd < 0) {
        // The root is chosen by the caller, not met in a listing: a link to it
        // is followed unless the caller says otherwise.
        m_fd = openTellingLinks(m_name, m_followLink ? folderFlags & ~O_NOFOLLOW : folderFlags, m_realPath);
        if (!readIdentity())
            return;
    }
    m_rootMarks = std::make_unique<WalkMarks>();
    m_walk.markBelow(m_name, m_fd, m_realPath, *m_rootMarks);
    m_marks = m_rootMarks->root();
}

bool FolderTask::openAt(int dirFd)
{
    m_fd = ::openat(dirFd, m_name.c_str(), folderFlags);
    return readIdentity();
}

bool FolderTask::readIdentity()
{
    struct statx stx {};
    if (m_fd < 0 || !statFolder(m_fd, stx)) {
        closeFd();
        return false;
    }
    m_device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    m_inode = stx.stx_ino;
    m_mountPoint = m_parent && (isMountRootStatus(stx) || m_device != m_parent->m_device);
    return true;
}

std::uint32_t FolderTask::listIfOpen()
{
    if (m_fd < 0 || m_mountPoint || stopRequested())
        return 0;
    return list();
}

void FolderTask::releaseFd()
{
    if (m_fdUsers.fetch_sub(1) == 1)
        closeFd();
}

void FolderTask::hold()
{
    g_heldFolders.fetch_add(1, std::memory_order_relaxed);
    m_held = true;
}

void FolderTask::closeFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_held)
        g_heldFolders.fetch_sub(1, std::memory_order_relaxed);
    m_held = false;
}

void FolderTask::run(void *argument)
{
    for (auto *task = static_cast<FolderTask *>(argument); task;)
        task = task->runOne();
}

// Lists the folder, hands all subfolders but the last to the pool and
// returns the last, which this thread runs next: a chain of single
// folders never goes through a queue.
FolderTask *FolderTask::runOne()
{
    if (!stopRequested())
        open();
    if (m_parent)
        m_parent->releaseFd();
    const std::uint32_t subfolders = listIfOpen();
    if (subfolders > 0 && !m_walk.mayHoldFolder()) {
        walkAlone(subfolders);
        return nullptr;
    }
    if (subfolders > 1)
        hold();  // for the subfolders that wait in the queue
    // The listing itself counts as one piece, so the folder cannot finish
    // before every subfolder task has been handed out.
    m_pending.store(int(subfolders) + 1);
    m_fdUsers.store(int(subfolders) + 1);
    for (std::uint32_t i = 0; i + 1 < subfolders; ++i)
        m_walk.m_pool.push({run, subfolder(i)});
    FolderTask *next = subfolders > 0 ? subfolder(subfolders - 1) : nullptr;
    releaseFd();
    completeOne(this);  // may delete this task
    return next;
}

// Depth first on this thread. A folder whose subfolder has subfolders of
// its own lets its descriptor go while the walks are over their limit, and
// gets it back when that subfolder is done.
void FolderTask::walkAlone(std::uint32_t subfolders)
{
    std::vector<Frame> stack;
    m_pending.store(int(subfolders) + 1);
    stack.push_back({this, 0, subfolders});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        FolderTask *folder = frame.task;
        if (frame.next < frame.count && folder->m_fd >= 0 && !stopRequested()) {
            FolderTask *child = folder->subfolder(frame.next++);
            const std::uint32_t count = child->openAt(folder->m_fd) ? child->listIfOpen() : 0;
            if (count == 0) {
                child->closeFd();
                child->m_pending.store(1);
                completeOne(child);
                continue;
            }
            child->m_pending.store(int(count) + 1);
            // The first folder keeps its descriptor: the way back when ".." fails.
            if (folder != this && !folder->m_held) {
                if (m_walk.mayHoldFolder())
                    folder->hold();
                else
                    folder->closeFd();
            }
            stack.push_back({child, 0, count});
            continue;
        }
        // Subfolders never started (cancelled, or the folder lost) do not report.
        folder->m_pending.fetch_sub(int(frame.count - frame.next));
        stack.pop_back();
        if (!stack.empty() && stack.back().task->m_fd < 0)
            stack.back().task->regain(*folder, stack);
        folder->closeFd();
        completeOne(folder);  // the last one may delete this task
    }
}

// Gets this folder's descriptor back after a subfolder's walk: through the
// subfolder's "..", when that is still this folder, else by name from the
// nearest open ancestor.
bool FolderTask::regain(FolderTask &child, const std::vector<Frame> &stack)
{
    if (child.m_fd >= 0) {
        const int up = ::openat(child.m_fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (up >= 0 && isSameFolder(up, m_device, m_inode)) {
            m_fd = up;
            return true;
        }
        if (up >= 0)
            ::close(up);
    }
    return reopenByName(stack);
}

// Every step is opened without following a link and must be the folder
// first met there: a folder moved or replaced meanwhile is not listed again.
bool FolderTask::reopenByName(const std::vector<Frame> &stack)
{
    std::size_t from = stack.size() - 1;
    while (from > 0 && stack[from - 1].task->m_fd < 0)
        --from;
    if (from == 0)
        return false;
    int dirFd = stack[from - 1].task->m_fd;
    for (std::size_t i = from; i < stack.size(); ++i) {
        const FolderTask &step = *stack[i].task;
        const int fd = ::openat(dirFd, step.m_name.c_str(), folderFlags);
        if (i > from)
            ::close(dirFd);
        if (fd < 0)
            return false;
        if (!isSameFolder(fd, step.m_device, step.m_inode)) {
            ::close(fd);
            return false;
        }
        dirFd = fd;
    }
    m_fd = dirFd;
    return true;
}

void FolderTask::completeOne(FolderTask *task)
{
    while (task && task->m_pending.fetch_sub(1) == 1) {
        FolderTask *parent = task->m_parent;
        ParallelWalk &walk = task->m_walk;
        task->finish();
        delete task;
        if (!parent && walk.m_rootsLeft.fetch_sub(1) == 1)
            walk.m_pool.finish(walk.m_wait);  // the walk may be gone from here on
        task = parent;
    }
}

ParallelWalk::ParallelWalk(const WalkSetup &setup, std::stop_token stop, std::vector<std::string> excluded,
                           bool followRootLink)
    : m_pool(*setup.pool),
      m_mounts(setup.mounts),
      m_stop(std::move(stop)),
      m_excluded(std::move(excluded)),
      m_followRootLink(followRootLink),
      m_openFolderLimit(setup.openFolderLimit >= 0 ? setup.openFolderLimit : defaultOpenFolderLimit())
{
}

void ParallelWalk::run(FolderTask *root)
{
    run(std::vector<FolderTask *>{root});
}

void ParallelWalk::run(const std::vector<FolderTask *> &roots)
{
    if (roots.empty())
        return;
    m_rootsLeft.store(roots.size());
    if (!m_pool.isRunningTask()) {
        // The last is pushed first: this thread takes its own newest task, the list's start,
        // at once, so that one wakes nobody.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            m_pool.push({FolderTask::run, *it}, it + 1 != roots.rend());
        m_pool.helpUntil(m_wait);
        return;
    }
    // Inside a task of the pool: helping would nest one walk in another without bound.
    for (FolderTask *root : roots)
        runAlone(root);
}

void ParallelWalk::runAlone(FolderTask *root)
{
    if (!root->stopRequested())
        root->open();
    const std::uint32_t subfolders = root->listIfOpen();
    if (subfolders > 0)
        return root->walkAlone(subfolders);
    root->closeFd();
    root->m_pending.store(1);
    FolderTask::completeOne(root);
}

// Mount points are matched against the root as the kernel resolved it, so
// a root reached through a link still finds the mounts below its target.
void ParallelWalk::markBelow(const std::string &root, int rootFd, bool rootIsReal, WalkMarks &marks) const
{
    for (const std::string &relative : m_mounts.below(rootIsReal ? root : realPathOf(rootFd, root)))
        marks.add(relative, WalkMark::mountPoint);
    for (const std::string &path : m_excluded)
        if (const auto relative = relativeBelow(root, path))
            marks.add(*relative, WalkMark::excluded);
}

bool ParallelWalk::mayHoldFolder() const
{
    return g_heldFolders.load(std::memory_order_relaxed) < m_openFolderLimit;
}

} // namespace tidwick
