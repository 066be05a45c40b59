#include "platform/FolderLookup.h"

#include "platform/FileInfo.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tidwick {

namespace {

// Deeper than any real tree: a loop guard only.
constexpr int maxDepth = 4096;

FileIdentity identityOfStat(const struct stat &st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

void appendOnce(QList<FileIdentity> &list, const FileIdentity &identity)
{
    if (!list.contains(identity))
        list.append(identity);
}

// A lookup running longer than this waits on a file system that may never
// answer: its worker no longer counts against the workers' number, and
// another takes the queue on. A folder on a disk that answers takes well
// under a millisecond.
constexpr std::chrono::milliseconds slowLookup{100};

// How many workers look folders up at once while their file systems answer:
// a list of many thousands of folders costs a few threads, not one each.
constexpr std::size_t answeringWorkers = 8;

using Clock = std::chrono::steady_clock;

// One lookup, shared by whoever asks for its path while it waits or runs.
struct Pending {
    QString path;
    std::optional<Clock::time_point> started;  // when a worker took it
    bool finished = false;
    FolderLook look;
    std::condition_variable changed;  // taken or finished; under Lookups::mutex
};

struct Worker {
    std::optional<Clock::time_point> since;  // when its current lookup started; none while idle
};

// Every lookup of the process, under one lock. Never destroyed: a lookup
// still waiting at exit may end after static destruction began.
struct Lookups {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<Pending>> inFlight;  // queued or running, by path
    std::deque<std::shared_ptr<Pending>> queue;
    std::list<std::shared_ptr<Worker>> workers;

    static Lookups &instance()
    {
        static auto *lookups = new Lookups;
        return *lookups;
    }

    bool isSlow(const Worker &worker, Clock::time_point now) const
    {
        return worker.since && now - *worker.since >= slowLookup;
    }

    // The first moment a worker whose lookup runs now turns slow.
    std::optional<Clock::time_point> nextSlow(Clock::time_point now) const
    {
        std::optional<Clock::time_point> first;
        for (const auto &worker : workers)
            if (worker->since && !isSlow(*worker, now) && (!first || *worker->since + slowLookup < *first))
                first = *worker->since + slowLookup;
        return first;
    }

    // Starts workers until those that answer (idle, or not yet slow) are
    // enough for the queue, or as many as answeringWorkers. Whether any
    // worker answers.
    bool staff(Clock::time_point now)
    {
        std::size_t idle = 0;
        std::size_t busy = 0;
        for (const auto &worker : workers)
            (worker->since ? busy : idle) += isSlow(*worker, now) ? 0 : 1;
        while (idle + busy < answeringWorkers && idle < queue.size()) {
            auto worker = std::make_shared<Worker>();
            try {
                std::thread([this, worker] { work(worker); }).detach();
            } catch (const std::system_error &) {
                break;  // no thread now: those that answer take the queue on
            }
            workers.push_back(worker);
            ++idle;
        }
        return idle + busy > 0;
    }

    void work(const std::shared_ptr<Worker> &self)
    {
        std::unique_lock lock(mutex);
        while (!queue.empty()) {
            const std::shared_ptr<Pending> pending = queue.front();
            queue.pop_front();
            pending->started = self->since = Clock::now();
            pending->changed.notify_all();
            lock.unlock();
            FolderLook look = lookUpFolderNow(pending->path);
            lock.lock();
            pending->look = std::move(look);
            pending->finished = true;
            self->since.reset();
            if (inFlight.value(pending->path) == pending)
                inFlight.remove(pending->path);
            pending->changed.notify_all();
        }
        workers.remove(self);
    }

    std::shared_ptr<Pending> ask(const QString &path)
    {
        if (const auto found = inFlight.constFind(path); found != inFlight.cend())
            return *found;
        auto pending = std::make_shared<Pending>();
        pending->path = path;
        inFlight.insert(path, pending);
        queue.push_back(pending);
        return pending;
    }

    // What `pending` found, or unanswered once `grace` passed since its
    // lookup started, or when no worker is left to take it.
    FolderLook wait(std::unique_lock<std::mutex> &lock, Pending &pending, std::chrono::milliseconds grace)
    {
        for (;;) {
            if (pending.finished)
                return pending.look;
            const Clock::time_point now = Clock::now();
            if (pending.started && now >= *pending.started + grace)
                return FolderLook{};
            if (!staff(now) && !pending.started)
                return FolderLook{};
            std::optional<Clock::time_point> wake = nextSlow(now);
            if (pending.started && (!wake || *pending.started + grace < *wake))
                wake = *pending.started + grace;
            if (wake)
                pending.changed.wait_until(lock, *wake);
            else
                pending.changed.wait(lock);
        }
    }
};

} // namespace

QList<FileIdentity> folderAndAbove(int folderFd)
{
    QList<FileIdentity> chain;
    struct stat st;
    if (::fstat(folderFd, &st) != 0)
        return chain;
    chain.append(identityOfStat(st));
    int fd = ::openat(folderFd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int depth = 0; fd >= 0 && depth < maxDepth; ++depth) {
        if (::fstat(fd, &st) != 0 || chain.last() == identityOfStat(st))
            break;  // the root is its own parent
        chain.append(identityOfStat(st));
        const int above = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = above;
    }
    if (fd >= 0)
        ::close(fd);
    return chain;
}

QList<FileIdentity> holdingFolders(int folderFd, const QString &folder)
{
    QList<FileIdentity> chain = folderAndAbove(folderFd);
    // Along the path as written, a folder on it may be a link: the folder
    // it leads to holds the path too.
    for (QString above = parentFolder(folder); above.startsWith(QLatin1Char('/')); above = parentFolder(above)) {
        struct stat st;
        if (::stat(QFile::encodeName(above).constData(), &st) == 0)
            appendOnce(chain, identityOfStat(st));
        if (above == QLatin1String("/"))
            break;
    }
    return chain;
}

FolderLook lookUpFolderNow(const QString &path)
{
    FolderLook look;
    if (!path.startsWith(QLatin1Char('/')))
        return look;
    // The kernel resolves links and "..", each where it is met.
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        look.answer = errno == ENOENT || errno == ENOTDIR ? FolderLook::Answer::missing : FolderLook::Answer::found;
        return look;
    }
    look.answer = FolderLook::Answer::found;
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        look.identity = identityOfStat(st);
        if (S_ISDIR(st.st_mode)) {
            look.realPath = descriptorPath(fd);
            look.above = folderAndAbove(fd).mid(1);
        }
    }
    ::close(fd);
    return look;
}

QList<FolderLook> lookUpFolders(const QStringList &paths, std::chrono::milliseconds grace)
{
    Lookups &lookups = Lookups::instance();
    std::unique_lock lock(lookups.mutex);
    QList<std::shared_ptr<Pending>> pending;
    pending.reserve(paths.size());
    for (const QString &path : paths)
        pending.append(lookups.ask(path));
    QList<FolderLook> looks;
    looks.reserve(paths.size());
    for (const auto &one : pending)
        looks.append(lookups.wait(lock, *one, grace));
    return looks;
}

} // namespace tidwick
