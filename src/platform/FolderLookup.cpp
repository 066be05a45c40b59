#include "platform/FolderLookup.h"

#include "platform/FileInfo.h"

#include <QFile>
#include <QHash>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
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

// One lookup, shared by whoever asks for its path while it runs.
struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    FolderLook look;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Never destroyed: a lookup still waiting at exit may end after static
// destruction began.
std::mutex &inFlightMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

QHash<QString, std::shared_ptr<Pending>> &inFlight()
{
    static auto *lookups = new QHash<QString, std::shared_ptr<Pending>>;
    return *lookups;
}

std::shared_ptr<Pending> startLookup(const QString &path)
{
    const std::lock_guard lock(inFlightMutex());
    if (const auto found = inFlight().constFind(path); found != inFlight().cend())
        return *found;
    auto pending = std::make_shared<Pending>();
    try {
        std::thread([path, pending] {
            FolderLook look = lookUpFolderNow(path);
            {
                const std::lock_guard lock(inFlightMutex());
                if (inFlight().value(path) == pending)
                    inFlight().remove(path);
            }
            const std::lock_guard lock(pending->mutex);
            pending->look = std::move(look);
            pending->finished = true;
            pending->done.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        // No thread to wait on: unanswered, as a share that doesn't answer.
        return pending;
    }
    inFlight().insert(path, pending);
    return pending;
}

FolderLook waitFor(Pending &pending, std::chrono::milliseconds grace)
{
    std::unique_lock lock(pending.mutex);
    if (pending.done.wait_until(lock, pending.started + grace, [&] { return pending.finished; }))
        return pending.look;
    return FolderLook{};
}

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
    QList<std::shared_ptr<Pending>> pending;
    pending.reserve(paths.size());
    for (const QString &path : paths)
        pending.append(startLookup(path));
    QList<FolderLook> looks;
    looks.reserve(paths.size());
    for (const auto &one : pending)
        looks.append(waitFor(*one, grace));
    return looks;
}

} // namespace tidwick
