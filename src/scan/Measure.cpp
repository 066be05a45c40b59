#include "scan/Measure.h"

#include "platform/FileInfo.h"
#include "platform/RemovalTarget.h"
#include "scan/DirectoryReader.h"
#include "scan/LinkedFiles.h"
#include "scan/ParallelWalk.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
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
};

// What one measurement gathers from every thread of its walk.
class MeasureTotals
{
public:
    MeasureTotals(bool trackDates, std::stop_token caller) : trackDates(trackDates), m_caller(std::move(caller)) {}

    const bool trackDates;
    LinkedFiles links;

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

    // A listing's sum and its entry count; the count is tested against the
    // walk's every 4096 entries too, for walks of many small folders.
    void add(const FolderSum &sum, quint64 entries)
    {
        m_bytes.fetch_add(sum.bytes, std::memory_order_relaxed);
        const quint64 before = m_entries.fetch_add(entries, std::memory_order_relaxed);
        if (before / cancelCheckInterval != (before + entries) / cancelCheckInterval)
            callerCancelled();
        if (!sum.hasNewest)
            return;
        const std::lock_guard lock(m_newestMutex);
        if (!m_hasNewest || isLater(sum.newest, m_newest)) {
            m_newest = sum.newest;
            m_hasNewest = true;
        }
    }

    Measurement result() const
    {
        Measurement measured{m_bytes.load(), std::nullopt};
        if (m_hasNewest)
            measured.newest = dateFromTimestamp(m_newest.tv_sec, m_newest.tv_nsec);
        return measured;
    }

private:
    std::stop_token m_caller;
    std::stop_source m_halt;
    std::atomic<qint64> m_bytes{0};
    std::atomic<quint64> m_entries{0};
    std::mutex m_newestMutex;
    struct timespec m_newest {};
    bool m_hasNewest = false;
};

class MeasureTask final : public FolderTask
{
public:
    MeasureTask(MeasureTotals &totals, ParallelWalk &walk, std::string root)
        : FolderTask(walk, std::move(root)), m_totals(totals)
    {
    }
    MeasureTask(MeasureTask &parent, std::string_view name) : FolderTask(parent, name), m_totals(parent.m_totals)
    {
    }

private:
    std::uint32_t list() override
    {
        ListingBuffer buffer;
        DirectoryReader reader(fd(), buffer.data());
        FolderSum sum;
        quint64 count = 0;
        DirectoryEntry entry;
        while (reader.next(entry)) {
            if (++count % cancelCheckInterval == 0 && m_totals.callerCancelled())
                break;
            if (markOf(entry.view()) != WalkMark::mountPoint)
                visit(entry, sum);
        }
        m_totals.add(sum, count);
        return std::uint32_t(m_subfolders.size());
    }

    // The listing's type spares a stat for folders and for entries that can
    // never be regular files.
    void visit(const DirectoryEntry &entry, FolderSum &sum)
    {
        if (entry.type == DT_DIR)
            return addSubfolder(entry);
        if (entry.type != DT_REG && entry.type != DT_UNKNOWN)
            return;
        struct stat st;
        if (::fstatat(fd(), entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        if (S_ISDIR(st.st_mode))
            return addSubfolder(entry);
        if (!S_ISREG(st.st_mode))
            return;
        sum.bytes += m_totals.links.countedBytes(st);
        if (m_totals.trackDates && (!sum.hasNewest || isLater(st.st_mtim, sum.newest))) {
            sum.newest = st.st_mtim;
            sum.hasNewest = true;
        }
    }

    void addSubfolder(const DirectoryEntry &entry)
    {
        m_subfolders.push_back(std::uint32_t(m_names.size()));
        m_names.append(entry.name, entry.length + 1);  // with its terminator
    }

    FolderTask *subfolder(std::uint32_t index) override
    {
        return new MeasureTask(*this, m_names.c_str() + m_subfolders[index]);
    }

    void finish() override {}

    MeasureTotals &m_totals;
    std::vector<std::uint32_t> m_subfolders;
    std::string m_names;
};

Measurement measureTree(std::string root, bool trackDates, std::stop_token stop, const WalkSetup &setup,
                        bool followRootLink)
{
    MeasureTotals totals(trackDates, std::move(stop));
    ParallelWalk walk(setup, totals.haltToken(), {}, followRootLink);
    walk.run(new MeasureTask(totals, walk, std::move(root)));
    return totals.result();
}

std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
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
    if (path.isEmpty())
        return {};
    const PartLook look = lookAtPart(path, readMountTable());
    if (!look.status)
        return {0, std::nullopt, std::nullopt, look.isMountPoint};
    Measurement measured = S_ISDIR(look.status->st_mode)
                               ? measureTree(nativePath(path), true, std::move(stop), WalkSetup{}, false)
                               : Measurement{allocatedBytes(*look.status), modificationDate(*look.status)};
    measured.identity = identityOf(*look.status);
    return measured;
}

Measurement measurePlace(const QString &path, std::stop_token stop)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return measureItem(path, std::move(stop));
    const PartLook look = lookAtPart(path, readMountTable());
    if (!look.status)
        return {0, std::nullopt, std::nullopt, look.isMountPoint};
    Measurement measured = measureFolder(path, true, std::move(stop));
    measured.identity = identityOf(*look.status);
    return measured;
}

qint64 measureFolders(const QStringList &paths, std::stop_token stop)
{
    qint64 total = 0;
    for (const QString &path : paths)
        total += measureFolder(path, false, stop).bytes;
    return total;
}

qint64 measureNamelessEntries(const QString &folder, const std::function<bool(const QString &)> &counts,
                              std::stop_token stop)
{
    const std::string native = nativePath(folder);
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    ListingBuffer buffer;
    DirectoryReader reader(fd, buffer.data());
    qint64 total = 0;
    DirectoryEntry entry;
    while (reader.next(entry) && !stop.stop_requested()) {
        struct stat st;
        if (isHiddenName(entry.name) || isFaithfulName(entry.view()) || !counts(QFile::decodeName(entry.name))
            || ::fstatat(fd, entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (isMountRootAt(fd, entry.name, st))
                continue;
            std::string path = native;
            appendPathComponent(path, entry.view());
            total += measureTree(std::move(path), false, stop, WalkSetup{}, false).bytes;
        } else if (S_ISREG(st.st_mode)) {
            total += allocatedBytes(st);
        }
    }
    ::close(fd);
    return total;
}

} // namespace tidwick
