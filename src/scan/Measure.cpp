#include "scan/Measure.h"

#include "platform/FileInfo.h"
#include "platform/MountTable.h"
#include "platform/RemovalTarget.h"
#include "scan/DirectoryReader.h"
#include "scan/LinkFreeOpen.h"
#include "scan/LinkedFiles.h"
#include "scan/ParallelWalk.h"
#include "scan/WideListing.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tidwick {

namespace {

constexpr quint64 cancelCheckInterval = 4096;

bool isLater(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// What one folder's listing found.
struct FolderSum {
    qint64 bytes = 0;
    struct timespec newest {};
    bool hasNewest = false;
    qint64 linkedBytes = 0;  // of `bytes`, a removal's ledgered files (see LedgerUse)
};

void merge(FolderSum &into, const FolderSum &from)
{
    into.bytes += from.bytes;
    into.linkedBytes += from.linkedBytes;
    if (from.hasNewest && (!into.hasNewest || isLater(from.newest, into.newest))) {
        into.newest = from.newest;
        into.hasNewest = true;
    }
}

// What every place of one walk shares: the caller's cancellation, tested
// every 4096 entries of a listing and of the walk as a whole.
class WalkHalt
{
public:
    WalkHalt(bool trackDates, std::stop_token caller) : trackDates(trackDates), m_caller(std::move(caller)) {}

    const bool trackDates;

    // The walk stops once the caller has cancelled.
    std::stop_token haltToken() const { return m_halt.get_token(); }

    // At every 4096th entry of one listing.
    bool callerCancelled()
    {
        if (!m_caller.stop_requested())
            return false;
        m_halt.request_stop();
        return true;
    }

    void count(quint64 entries)
    {
        const quint64 before = m_entries.fetch_add(entries, std::memory_order_relaxed);
        if (before / cancelCheckInterval != (before + entries) / cancelCheckInterval)
            callerCancelled();
    }

private:
    std::stop_token m_caller;
    std::stop_source m_halt;
    std::atomic<quint64> m_entries{0};
};

// How a removal's walk keeps its files with several links (see
// measureBeforeRemoval and measureAfterRemoval); none for any other walk.
struct LedgerUse {
    LinkLedger *ledger = nullptr;
    bool after = false;  // marks what stays, rather than meeting links
    std::size_t place = 0;  // the index of the place in the caller's list
};

// What one place's measurement gathers from every thread of its walk. Its
// hard links are its own: a file linked from two places counts in each.
class PlaceTotals
{
public:
    explicit PlaceTotals(const LedgerUse &ledger = {}) : m_ledger(ledger) {}
    PlaceTotals(const PlaceTotals &) = delete;
    PlaceTotals &operator=(const PlaceTotals &) = delete;
    ~PlaceTotals() { delete m_links.load(); }

    // Made when the place shows its first file with several links: most places have none.
    LinkedFiles &links()
    {
        LinkedFiles *links = m_links.load(std::memory_order_acquire);
        if (links)
            return *links;
        auto made = std::make_unique<LinkedFiles>();
        if (m_links.compare_exchange_strong(links, made.get(), std::memory_order_acq_rel))
            return *made.release();
        return *links;
    }

    std::int64_t countedBytes(const struct stat &st, FolderSum &sum)
    {
        const std::int64_t bytes = st.st_nlink > 1 ? links().countedBytes(st) : std::int64_t(st.st_blocks) * 512;
        if (m_ledger.ledger && ledgered(m_ledger, st))
            sum.linkedBytes += bytes;
        return bytes;
    }

    // Whether the ledger takes the file: before the removal every file with
    // several links, after it every file it met before.
    static bool ledgered(const LedgerUse &use, const struct stat &st)
    {
        if (use.after)
            return use.ledger->stays(st.st_dev, st.st_ino);
        if (st.st_nlink < 2)
            return false;
        use.ledger->meet(st, use.place);
        return true;
    }

    void add(const FolderSum &sum)
    {
        m_bytes.fetch_add(sum.bytes, std::memory_order_relaxed);
        m_linkedBytes.fetch_add(sum.linkedBytes, std::memory_order_relaxed);
        if (!sum.hasNewest)
            return;
        const std::lock_guard lock(m_newestMutex);
        merge(m_dates, {0, sum.newest, true});
    }

    Measurement result() const
    {
        Measurement measured{m_bytes.load(), std::nullopt};
        measured.linkedBytes = m_linkedBytes.load();
        if (m_dates.hasNewest)
            measured.newest = dateFromTimestamp(m_dates.newest.tv_sec, m_dates.newest.tv_nsec);
        return measured;
    }

private:
    const LedgerUse m_ledger;
    std::atomic<LinkedFiles *> m_links{nullptr};
    std::atomic<qint64> m_bytes{0};
    std::atomic<qint64> m_linkedBytes{0};
    std::mutex m_newestMutex;
    FolderSum m_dates;  // its newest date only
};

// A regular file's share of a listing's sum.
void addFile(const struct stat &st, FolderSum &sum, PlaceTotals &totals, bool trackDates)
{
    sum.bytes += totals.countedBytes(st, sum);
    if (trackDates && (!sum.hasNewest || isLater(st.st_mtim, sum.newest))) {
        sum.newest = st.st_mtim;
        sum.hasNewest = true;
    }
}

class MeasureTask final : public FolderTask
{
public:
    MeasureTask(WalkHalt &halt, PlaceTotals &totals, ParallelWalk &walk, std::string root, bool followLink)
        : FolderTask(walk, std::move(root), followLink), m_halt(halt), m_totals(totals)
    {
    }
    MeasureTask(WalkHalt &halt, PlaceTotals &totals, ParallelWalk &walk, std::string root,
                const OpenRoot &opened)
        : FolderTask(walk, std::move(root), opened), m_halt(halt), m_totals(totals)
    {
    }
    MeasureTask(MeasureTask &parent, std::string_view name)
        : FolderTask(parent, name), m_halt(parent.m_halt), m_totals(parent.m_totals)
    {
    }

private:
    std::uint32_t list() override
    {
        ListingBuffer buffer;
        DirectoryReader reader(fd(), buffer.data());
        FolderSum sum;
        quint64 count = 0;
        WideListing wide = wideListing([&](const WideBatch &batch) { take(batch, sum); });
        DirectoryEntry entry;
        while (reader.next(entry)) {
            if (++count % cancelCheckInterval == 0 && m_halt.callerCancelled())
                break;
            if (markOf(entry.view()) == WalkMark::mountPoint)
                continue;
            // The listing's type spares a stat for folders and for entries that can never be regular files.
            const bool mayBeFile = entry.type == DT_REG || entry.type == DT_UNKNOWN;
            if (wide.admit(entry, mayBeFile))
                continue;
            if (entry.type == DT_DIR)
                addSubfolder(entry.name, entry.length);
            else if (mayBeFile)
                examine(entry.name, entry.length, sum);
        }
        wide.finish();
        m_totals.add(sum);
        m_halt.count(count);
        return std::uint32_t(m_subfolders.size());
    }

    void examine(const char *name, std::size_t length, FolderSum &sum)
    {
        struct stat st;
        if (::fstatat(fd(), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (S_ISDIR(st.st_mode))
            addSubfolder(name, length);
        else if (S_ISREG(st.st_mode))
            addFile(st, sum, m_totals, m_halt.trackDates);
    }

    void take(const WideBatch &batch, FolderSum &sum)
    {
        batch.forEach([&](std::string_view name, const WideEntry &entry) {
            if (entry.listedType == DT_DIR || (entry.readable && S_ISDIR(entry.mode)))
                addSubfolder(name.data(), name.size());
            else if (entry.readable && S_ISREG(entry.mode))
                addFile(entry.status(), sum, m_totals, m_halt.trackDates);
        });
    }

    void addSubfolder(const char *name, std::size_t length)
    {
        m_subfolders.push_back(std::uint32_t(m_names.size()));
        m_names.append(name, length + 1);  // with its terminator
    }

    FolderTask *subfolder(std::uint32_t index) override
    {
        return new MeasureTask(*this, m_names.c_str() + m_subfolders[index]);
    }

    void finish() override {}

    WalkHalt &m_halt;
    PlaceTotals &m_totals;
    std::vector<std::uint32_t> m_subfolders;
    std::string m_names;
};

// Folders measured in one walk, each with a result of its own. `setup`
// must outlive it: the walk keeps a reference to its mount table.
class PlaceWalk
{
public:
    PlaceWalk(bool trackDates, std::stop_token stop, const WalkSetup &setup)
        : m_halt(trackDates, std::move(stop)), m_walk(setup, m_halt.haltToken())
    {
    }

    // The index of the folder's result. `followLink`: whether a link at the path itself is followed.
    std::size_t add(std::string root, bool followLink, const LedgerUse &ledger = {})
    {
        m_totals.push_back(std::make_unique<PlaceTotals>(ledger));
        m_roots.push_back(new MeasureTask(m_halt, *m_totals.back(), m_walk, std::move(root), followLink));
        return m_totals.size() - 1;
    }

    // A folder the caller opened; the walk takes its descriptor.
    std::size_t add(std::string root, const FolderTask::OpenRoot &opened, const LedgerUse &ledger)
    {
        m_totals.push_back(std::make_unique<PlaceTotals>(ledger));
        m_roots.push_back(new MeasureTask(m_halt, *m_totals.back(), m_walk, std::move(root), opened));
        return m_totals.size() - 1;
    }

    void run()
    {
        m_walk.run(m_roots);
        m_roots.clear();
    }

    Measurement result(std::size_t index) const { return m_totals[index]->result(); }

private:
    WalkHalt m_halt;
    ParallelWalk m_walk;
    std::vector<std::unique_ptr<PlaceTotals>> m_totals;
    std::vector<FolderTask *> m_roots;
};

Measurement measureTree(std::string root, bool trackDates, std::stop_token stop, const WalkSetup &setup,
                        bool followRootLink)
{
    PlaceWalk walk(trackDates, std::move(stop), setup);
    walk.add(std::move(root), followRootLink);
    walk.run();
    return walk.result(0);
}

std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// How a list of places is measured: each path looked at first, the folders
// among them then walked together.
enum class PlaceRule {
    item,   // the path's last component is not followed
    place,  // a path that leads to a folder is followed
};

constexpr int partFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Whether a mount point's path ends with the last component of `path`: then
// only lookAtPart (the parent's real path) can tell it from a folder.
bool mayBeListedMount(std::string_view path, const MountTable &mounts)
{
    const std::string_view tail = path.substr(path.rfind('/'));
    return std::any_of(mounts.mounts().begin(), mounts.mounts().end(),
                       [&](const MountPoint &mount) { return mount.path.ends_with(tail); });
}

// A folder at the path (itself not a link), opened as the walk lists it and
// identified from that same descriptor, so the identity is the object
// measured. Nothing when it is anything else or cannot be opened: lookAtPart
// then looks at it, as it looks at files and links.
struct FolderPart {
    std::optional<FolderTask::OpenRoot> opened;
    bool isMountPoint = false;
};

FolderPart openFolderPart(const std::string &path, const MountTable &mounts)
{
    if (path.size() < 2 || path.front() != '/' || path.back() == '/' || mayBeListedMount(path, mounts))
        return {};
    bool real = false;
    const int fd = openTellingLinks(path, partFolderFlags, real);
    if (fd < 0)
        return {};
    struct statx self {};
    struct statx parent {};
    constexpr unsigned wanted = STATX_TYPE | STATX_INO;
    if (::statx(fd, "", AT_EMPTY_PATH, wanted, &self) != 0
        || ::statx(fd, "..", AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted, &parent) != 0) {
        ::close(fd);
        return {};
    }
    // As isMountRootAt: another device than its parent's, or the root of a mount of the same one.
    if (isMountRootStatus(self) || self.stx_dev_major != parent.stx_dev_major || self.stx_dev_minor != parent.stx_dev_minor) {
        ::close(fd);
        return {std::nullopt, true};
    }
    return {FolderTask::OpenRoot{fd, makedev(self.stx_dev_major, self.stx_dev_minor), self.stx_ino, real}};
}

// What lookAtPart finds at the path, for the walk to measure: a folder
// (the path followed to one, for a place) is added to the walk.
Measurement lookedAtPart(const QString &path, PlaceRule rule, const MountTable &mounts, PlaceWalk &walk,
                         const LedgerUse &ledger, std::optional<std::size_t> &folder)
{
    struct stat st;
    const bool followed = rule == PlaceRule::place && ::stat(QFile::encodeName(path).constData(), &st) == 0
                          && S_ISDIR(st.st_mode);
    const PartLook look = lookAtPart(path, mounts);
    Measurement measured;
    if (!look.status) {
        measured.isMountPoint = look.isMountPoint;
        return measured;
    }
    if (followed || S_ISDIR(look.status->st_mode)) {
        folder = walk.add(nativePath(path), followed, ledger);
    } else {
        measured = {allocatedBytes(*look.status), modificationDate(*look.status)};
        if (ledger.ledger && S_ISREG(look.status->st_mode) && PlaceTotals::ledgered(ledger, *look.status))
            measured.linkedBytes = measured.bytes;
    }
    measured.identity = identityOf(*look.status);
    return measured;
}

// `ledger`: for a removal's walks, where the files with several links go
// (the place of each path is its index).
QList<Measurement> measureList(const QStringList &paths, PlaceRule rule, std::stop_token stop,
                               const WalkSetup *given, const LedgerUse &ledger = {})
{
    const MountTable mounts = currentMounts().value_or(MountTable());
    const WalkSetup setup = given ? *given : WalkSetup{&WorkPool::shared(), mounts, -1};
    PlaceWalk walk(true, std::move(stop), setup);
    QList<Measurement> measured(paths.size());
    std::vector<std::pair<qsizetype, std::size_t>> folders;  // (slot, walk result)
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        if (path.isEmpty())
            continue;
        std::string native = nativePath(path);
        const FolderPart part = openFolderPart(native, setup.mounts);
        const LedgerUse placeLedger{ledger.ledger, ledger.after, std::size_t(i)};
        std::optional<std::size_t> folder;
        if (part.opened) {
            measured[i].identity = FileIdentity{quint64(part.opened->device), quint64(part.opened->inode)};
            folder = walk.add(std::move(native), *part.opened, placeLedger);
        } else if (part.isMountPoint) {
            measured[i].isMountPoint = true;
        } else {
            measured[i] = lookedAtPart(path, rule, mounts, walk, placeLedger, folder);
        }
        if (folder)
            folders.emplace_back(i, *folder);
    }
    walk.run();
    for (const auto &[slot, index] : folders) {
        const Measurement folder = walk.result(index);
        measured[slot].bytes = folder.bytes;
        measured[slot].linkedBytes = folder.linkedBytes;
        measured[slot].newest = folder.newest;
    }
    return measured;
}

} // namespace

Measurement measureFolder(const QString &path, bool trackDates, std::stop_token stop, const WalkSetup &setup)
{
    if (path.isEmpty())
        return {};
    return measureTree(nativePath(path), trackDates, std::move(stop), setup, true);
}

Measurement measureFolder(const QString &path, bool trackDates, std::stop_token stop)
{
    return measureFolder(path, trackDates, std::move(stop), WalkSetup{});
}

Measurement measureItem(const QString &path, std::stop_token stop)
{
    return measureItems({path}, std::move(stop)).constFirst();
}

QList<Measurement> measureItems(const QStringList &paths, std::stop_token stop)
{
    return measureList(paths, PlaceRule::item, std::move(stop), nullptr);
}

QList<Measurement> measureItems(const QStringList &paths, std::stop_token stop, const WalkSetup &setup)
{
    return measureList(paths, PlaceRule::item, std::move(stop), &setup);
}

QList<Measurement> measureBeforeRemoval(const QStringList &paths, LinkLedger &ledger)
{
    return measureList(paths, PlaceRule::item, {}, nullptr, LedgerUse{&ledger, false, 0});
}

QList<Measurement> measureAfterRemoval(const QStringList &paths, LinkLedger &ledger)
{
    return measureList(paths, PlaceRule::item, {}, nullptr, LedgerUse{&ledger, true, 0});
}

Measurement measurePlace(const QString &path, std::stop_token stop)
{
    return measurePlaces({path}, std::move(stop)).constFirst();
}

QList<Measurement> measurePlaces(const QStringList &paths, std::stop_token stop)
{
    return measureList(paths, PlaceRule::place, std::move(stop), nullptr);
}

qint64 measureFolders(const QStringList &paths, std::stop_token stop)
{
    const WalkSetup setup;  // outlives the walk, which keeps a reference to its mount table
    PlaceWalk walk(false, std::move(stop), setup);
    std::vector<std::size_t> folders;
    for (const QString &path : paths)
        if (!path.isEmpty())
            folders.push_back(walk.add(nativePath(path), true));
    walk.run();
    qint64 total = 0;
    for (const std::size_t index : folders)
        total += walk.result(index).bytes;
    return total;
}

} // namespace tidwick
