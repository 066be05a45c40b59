#include "scan/StorageTreeWalk.h"

#include "platform/FileInfo.h"
#include "scan/DirectoryReader.h"
#include "scan/ExcludedPaths.h"
#include "scan/StorageFolding.h"
#include "scan/WorkPool.h"

#include <QFile>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tidwick {

namespace {

// One folder's task. A folder lists its children, hands each subfolder to
// the pool as a task of its own and is finished (folded, handed to its
// parent) by whichever of its tasks completes last; nothing waits. Inside a
// package only the total of its regular files counts.
struct Child {
    enum class Kind : unsigned char { file, folder, bundle, gone };
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
    Kind kind = Kind::file;
    qint64 bytes = 0;
    QList<StorageNode> children;
};

struct Scan;

struct Job {
    Scan *scan = nullptr;
    Job *parent = nullptr;
    std::uint32_t slot = 0;  // this folder's place among its parent's children
    bool measureOnly = false;
    std::string path;
    std::size_t nameStart = 0;  // where the last component begins in `path`
    int fd = -1;
    std::optional<dev_t> device;
    bool gone = false;  // a mount point: it and everything below count nowhere
    std::atomic<int> fdUsers{0};
    std::atomic<int> pending{0};
    std::atomic<qint64> measured{0};
    std::vector<Child> children;
    std::string names;
};

struct Scan {
    WorkPool *pool = nullptr;
    std::stop_token stop;
    ExcludedPaths excluded;
    QString rootName;
    StorageNode result;
    std::atomic<bool> done{false};
};

char *readBuffer()
{
    thread_local std::unique_ptr<char[]> buffer(new char[DirectoryReader::bufferSize]);
    return buffer.get();
}

void releaseFd(Job &job)
{
    if (job.fdUsers.fetch_sub(1) == 1 && job.fd >= 0)
        ::close(job.fd);
}

void openFolder(Job &job)
{
    if (!job.parent) {
        // The root is chosen by us, not met in a listing, so a link to it is followed.
        job.fd = ::open(job.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        job.fd = openFolderAt(job.parent->fd, job.path.c_str() + job.nameStart);
        releaseFd(*job.parent);
    }
    if (job.fd < 0)
        return;
    struct statx stx {};
    if (::statx(job.fd, "", AT_EMPTY_PATH, STATX_TYPE, &stx) != 0)
        return;
    job.device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    // Package contents are measured whole, mounts and all, like any package.
    if (job.parent && !job.parent->measureOnly) {
        const bool mountRoot = (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
                               && (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
        job.gone = mountRoot || (job.parent->device && job.device != job.parent->device);
    }
}

void addChild(Job &job, const DirectoryEntry &entry, Child::Kind kind, qint64 bytes)
{
    Child child;
    child.nameOffset = std::uint32_t(job.names.size());
    child.nameLength = std::uint32_t(entry.length);
    child.kind = kind;
    child.bytes = bytes;
    job.names.append(entry.name, entry.length);
    job.children.push_back(std::move(child));
}

Child::Kind folderKind(const DirectoryEntry &entry)
{
    return hasPackageExtension(entry.view()) ? Child::Kind::bundle : Child::Kind::folder;
}

void listTree(Job &job)
{
    DirectoryReader reader(job.fd, readBuffer());
    const std::vector<std::string> *excludedHere = job.scan->excluded.namesIn(job.path);
    DirectoryEntry entry;
    while (reader.next(entry)) {
        if (job.scan->stop.stop_requested())
            break;
        if (entry.type == DT_LNK || ExcludedPaths::contains(excludedHere, entry.view()))
            continue;
        if (entry.type == DT_DIR) {
            addChild(job, entry, folderKind(entry), 0);
            continue;
        }
        struct stat st;
        if (::fstatat(job.fd, entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            addChild(job, entry, Child::Kind::file, 0);
        else if (S_ISDIR(st.st_mode))
            addChild(job, entry, folderKind(entry), 0);
        else if (!S_ISLNK(st.st_mode))
            addChild(job, entry, Child::Kind::file, qint64(st.st_blocks) * 512);
    }
}

// Inside a package: what measuring an item counts, the regular files.
void listMeasured(Job &job)
{
    DirectoryReader reader(job.fd, readBuffer());
    qint64 total = 0;
    DirectoryEntry entry;
    while (reader.next(entry)) {
        if (job.scan->stop.stop_requested())
            break;
        if (entry.type == DT_DIR) {
            addChild(job, entry, Child::Kind::folder, 0);
            continue;
        }
        if (entry.type != DT_REG && entry.type != DT_UNKNOWN)
            continue;
        struct stat st;
        if (::fstatat(job.fd, entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode))
            total += qint64(st.st_blocks) * 512;
        else if (S_ISDIR(st.st_mode))
            addChild(job, entry, Child::Kind::folder, 0);
    }
    job.measured.fetch_add(total);
}

void runJob(void *argument);

Job *subfolderJob(Job &parent, std::uint32_t slot)
{
    const Child &child = parent.children[slot];
    auto *job = new Job;
    job->scan = parent.scan;
    job->parent = &parent;
    job->slot = slot;
    job->measureOnly = parent.measureOnly || child.kind == Child::Kind::bundle;
    job->path = parent.path;
    appendPathComponent(job->path, std::string_view(parent.names).substr(child.nameOffset, child.nameLength));
    job->nameStart = job->path.size() - child.nameLength;
    return job;
}

QString childPath(const QString &folder, const Job &job, const Child &child)
{
    const QString name = QFile::decodeName(
        QByteArray::fromRawData(job.names.data() + child.nameOffset, qsizetype(child.nameLength)));
    return folder == QLatin1String("/") ? QLatin1Char('/') + name : folder + QLatin1Char('/') + name;
}

// Folds a finished folder: only the children it shows become nodes.
QList<StorageNode> foldJob(Job &job, qint64 &total)
{
    const Folding folding = foldSizes(job.children.size(), [&](std::size_t i) {
        const Child &child = job.children[i];
        return child.kind == Child::Kind::gone ? std::nullopt : std::optional<qint64>(child.bytes);
    });
    total = folding.total;
    QList<StorageNode> nodes;
    if (folding.retained.empty())
        return nodes;
    const QString folder = QFile::decodeName(QByteArray::fromStdString(job.path));
    for (std::size_t i : folding.retained) {
        Child &child = job.children[i];
        const auto kind = child.kind == Child::Kind::folder ? StorageNode::Kind::folder : StorageNode::Kind::file;
        nodes.append(storageNodeForChild(childPath(folder, job, child), kind, child.kind == Child::Kind::bundle,
                                         child.bytes, std::move(child.children)));
    }
    appendRest(nodes, folding.rest);
    return nodes;
}

// Hands a finished folder to its parent; returns the parent.
Job *deliver(Job *job)
{
    Job *parent = job->parent;
    if (job->measureOnly && parent && parent->measureOnly) {
        parent->measured.fetch_add(job->measured.load());
    } else if (job->measureOnly) {
        Child &slot = parent->children[job->slot];
        slot.bytes = job->measured.load();
        if (job->gone)
            slot.kind = Child::Kind::gone;
    } else {
        qint64 total = 0;
        QList<StorageNode> nodes = foldJob(*job, total);
        if (parent) {
            Child &slot = parent->children[job->slot];
            slot.bytes = total;
            slot.children = std::move(nodes);
            if (job->gone)
                slot.kind = Child::Kind::gone;
        } else {
            Scan &scan = *job->scan;
            scan.result.name = scan.rootName;
            scan.result.url = QFile::decodeName(QByteArray::fromStdString(job->path));
            scan.result.kind = StorageNode::Kind::folder;
            scan.result.bytes = total;
            scan.result.children = std::move(nodes);
        }
    }
    delete job;
    return parent;
}

// Counts one finished piece of a folder (its own listing or a subfolder);
// the last piece finishes the folder and passes the count on upwards.
void completeOne(Job *job)
{
    while (job && job->pending.fetch_sub(1) == 1) {
        Scan *scan = job->scan;
        job = deliver(job);
        if (!job) {
            WorkPool *pool = scan->pool;
            scan->done.store(true);
            pool->wakeHelpers();  // the scan may be gone from here on
        }
    }
}

void runJob(void *argument)
{
    Job &job = *static_cast<Job *>(argument);
    if (job.scan->stop.stop_requested()) {
        if (job.parent)
            releaseFd(*job.parent);
    } else {
        openFolder(job);
    }
    if (job.fd >= 0 && !job.gone)
        job.measureOnly ? listMeasured(job) : listTree(job);

    std::vector<std::uint32_t> subfolders;
    for (std::uint32_t i = 0; i < job.children.size(); ++i)
        if (job.children[i].kind != Child::Kind::file)
            subfolders.push_back(i);
    job.pending.store(int(subfolders.size()) + 1);
    job.fdUsers.store(int(subfolders.size()) + 1);
    for (std::uint32_t slot : subfolders)
        job.scan->pool->push({runJob, subfolderJob(job, slot)});
    releaseFd(job);
    completeOne(&job);
}

} // namespace

StorageNode walkStorageTree(const QString &root, const QStringList &excluded, std::stop_token stop,
                            WorkPool &pool)
{
    Scan scan;
    scan.pool = &pool;
    scan.stop = std::move(stop);
    scan.excluded = ExcludedPaths(excluded);
    scan.rootName = fileName(root);

    auto *job = new Job;
    job->scan = &scan;
    job->path = QFile::encodeName(root).toStdString();
    pool.push({runJob, job});
    pool.helpUntil([&] { return scan.done.load(); });
    return std::move(scan.result);
}

} // namespace tidwick
