// The walks on hostile trees: deeper than any stack, wider than the
// descriptors allow, names longer than paths, mount points that never
// answer, folders moved while they are walked.
#include "model/IgnoreList.h"
#include "platform/FileInfo.h"
#include "platform/MountTable.h"
#include "scan/CrumbsScanner.h"
#include "scan/DirectoryReader.h"
#include "scan/LargeFileWalk.h"
#include "scan/LargeFiles.h"
#include "scan/LinkFreeOpen.h"
#include "scan/Measure.h"
#include "scan/ParallelWalk.h"
#include "scan/StorageScanner.h"
#include "scan/StorageTreeWalk.h"
#include "support/DiskFixtures.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

const QDateTime longAgo(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);

bool everything(const QDateTime &)
{
    return true;
}

// Lowers the soft limit on open descriptors while it lives.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        struct rlimit lowered = m_saved;
        lowered.rlim_cur = soft;
        m_ok = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool isSet() const { return m_ok; }

private:
    struct rlimit m_saved {};
    bool m_ok = false;
};

// The address space the process may use: what it has now and `headroom` more.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(qint64 headroom)
    {
        ::getrlimit(RLIMIT_AS, &m_saved);
        QFile status(QStringLiteral("/proc/self/status"));
        qint64 used = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    used = line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
        struct rlimit limited = m_saved;
        limited.rlim_cur = rlim_t(used + headroom);
        m_ok = used > 0 && ::setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &m_saved); }
    bool isSet() const { return m_ok; }

private:
    struct rlimit m_saved {};
    bool m_ok = false;
};

// A FUSE mount that nobody serves: every request to it waits until the
// device is closed, as with a network share that stopped answering.
class DeadMount
{
public:
    explicit DeadMount(const QString &where) : m_where(QFile::encodeName(where))
    {
        m_device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        const QByteArray options = "fd=" + QByteArray::number(m_device) + ",rootmode=40000,user_id=0,group_id=0";
        m_mounted = m_device >= 0
                    && ::mount("dead", m_where.constData(), "fuse.dead", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~DeadMount()
    {
        release();
        if (m_mounted)
            ::umount2(m_where.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    // Ends the connection: whatever waits on the mount fails at once.
    void release()
    {
        if (m_device >= 0)
            ::close(m_device);
        m_device = -1;
    }

private:
    QByteArray m_where;
    int m_device = -1;
    bool m_mounted = false;
};

// Runs `work` on a thread of its own; false when it is still running after
// ten seconds (the mount is then released so that the thread can end).
template <typename Work> bool endsWithoutTheMount(DeadMount &mount, Work work)
{
    std::packaged_task<void()> task(std::move(work));
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool ended = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended)
        mount.release();
    thread.join();
    return ended;
}

// Records every folder it lists (with the path its chain of names gives)
// and lets a test act in the middle of a listing.
struct Record {
    std::mutex mutex;
    QStringList listed;
    std::function<void(const std::string &path)> duringListing;
};

class RecordingTask final : public FolderTask
{
public:
    RecordingTask(Record &record, ParallelWalk &walk, std::string root)
        : FolderTask(walk, std::move(root)), m_record(record)
    {
    }
    RecordingTask(RecordingTask &parent, std::string_view name) : FolderTask(parent, name), m_record(parent.m_record)
    {
    }

private:
    std::uint32_t list() override
    {
        ListingBuffer buffer;
        DirectoryReader reader(fd(), buffer.data());
        DirectoryEntry entry;
        while (reader.next(entry))
            if (entry.type == DT_DIR)
                m_names.emplace_back(entry.view());
        std::sort(m_names.begin(), m_names.end());
        const std::string here = path();
        {
            const std::lock_guard lock(m_record.mutex);
            m_record.listed.append(QFile::decodeName(QByteArray::fromStdString(here)));
        }
        if (m_record.duringListing)
            m_record.duringListing(here);
        return std::uint32_t(m_names.size());
    }
    FolderTask *subfolder(std::uint32_t index) override { return new RecordingTask(*this, m_names[index]); }
    void finish() override {}

    Record &m_record;
    std::vector<std::string> m_names;
};

QStringList listedBelow(Record &record, const QString &root)
{
    QStringList listed;
    for (const QString &path : record.listed)
        listed.append(path.mid(root.size()));
    listed.sort();
    return listed;
}

bool moveAside(const std::string &from, const std::string &to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool g_privateMounts = false;

// Where deep trees are made: memory when the machine offers enough of it,
// since a journalled disk takes seconds to remove thousands of folders.
std::unique_ptr<QTemporaryDir> scratchFolder()
{
    struct statvfs memory {};
    if (::access("/dev/shm", W_OK) == 0 && ::statvfs("/dev/shm", &memory) == 0
        && qint64(memory.f_bavail) * qint64(memory.f_frsize) > (1LL << 30))
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tidwick-walks-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

} // namespace

class TestWalks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Before any thread exists: mounts made here stay inside this test.
        g_privateMounts = ::unshare(CLONE_NEWNS) == 0
                          && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    // Only a path spelled as the kernel spells it may stand for the real one.
    void plainAbsolutePaths_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("plain");
        QTest::newRow("root") << QByteArray("/") << true;
        QTest::newRow("folder") << QByteArray("/home/u/Library") << true;
        QTest::newRow("hidden names") << QByteArray("/home/u/.cache/..x") << true;
        QTest::newRow("relative") << QByteArray("home/u") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("trailing slash") << QByteArray("/home/u/") << false;
        QTest::newRow("double slash") << QByteArray("/home//u") << false;
        QTest::newRow("dot") << QByteArray("/home/./u") << false;
        QTest::newRow("dot dot") << QByteArray("/home/u/..") << false;
    }
    void plainAbsolutePaths()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, plain);
        QCOMPARE(isPlainAbsolutePath(path.toStdString()), plain);
    }

    // A link anywhere on the way, or a path spelled otherwise, is left to
    // the ordinary open (ELOOP); a plain path opens the folder itself.
    void openingWithoutLinks()
    {
        FixtureHome fx;
        const QString real = fx.makeFolder(fx.rootPath(QStringLiteral("disk/store")));
        fx.makeSymlink(fx.homePath(QStringLiteral("linked")), fx.rootPath(QStringLiteral("disk")));
        const auto open = [](const QString &path) {
            const int fd = openWithoutLinks(QFile::encodeName(path).toStdString(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int error = errno;
            struct stat st {};
            const bool same = fd >= 0 && ::fstat(fd, &st) == 0;
            if (fd >= 0)
                ::close(fd);
            return std::pair(same ? std::optional(st.st_ino) : std::nullopt, fd >= 0 ? 0 : error);
        };
        if (open(real).second == ELOOP)
            QSKIP("the kernel here cannot open without links (no openat2)");
        QCOMPARE(open(real), std::pair(std::optional(lstatPath(real)->st_ino), 0));
        QCOMPARE(open(fx.homePath(QStringLiteral("linked/store"))).second, ELOOP);
        QCOMPARE(open(fx.homePath(QStringLiteral("linked"))).second, ELOOP);
        QCOMPARE(open(real + QStringLiteral("/")).second, ELOOP);
        QCOMPARE(open(real + QStringLiteral("/missing")).second, ENOENT);
    }

    void mountInfoFields()
    {
        const MountTable table = MountTable::fromMountInfo(
            "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "40 22 0:35 / /home/ann/My\\040Share rw - cifs //nas/share rw\n"
            "41 22 0:36 / /home/ann/back\\134slash\\011tab rw - tmpfs tmpfs rw\n"
            "42 22 0:37 / /home/annex rw - tmpfs tmpfs rw\n"
            "broken line\n");
        std::vector<std::string> paths;
        for (const MountPoint &mount : table.mounts())
            paths.push_back(mount.path);
        QCOMPARE(paths, (std::vector<std::string>{"/", "/home/ann/My Share", "/home/ann/back\\slash\ttab", "/home/annex"}));
        QCOMPARE(table.mounts().at(1), (MountPoint{"/home/ann/My Share", 0, 35}));
        QCOMPARE(table.below("/home/ann"), (std::vector<std::string>{"My Share", "back\\slash\ttab"}));
        QCOMPARE(table.below("/home/ann/"), table.below("/home/ann"));
        QCOMPARE(table.below("/").size(), std::size_t(3));
        QVERIFY(table.below("/home/ann/My Share").empty());
    }

    // 20,000 nested folders: no stack holds a level each, and no process
    // holds a descriptor each.
    void deepChainUnderFewDescriptors()
    {
        const auto scratch = scratchFolder();
        const QString base = scratch->path();
        qint64 top = 0;
        qint64 bottom = 0;
        const int depth = 20'000;
        QVERIFY(makeFolderChain(base, "d", depth, [&](int fd, int level) {
            if (level == 1)
                top = allocateAt(fd, "top.log", 5000);
            if (level == depth)
                bottom = allocateAt(fd, "bottom.log", 5000, longAgo);
        }));
        const auto cleanUp = qScopeGuard([&] { removeFolderChain(base, "d"); });
        QVERIFY(top > 0 && bottom > 0);
        // A level of recursion each would overflow the stack under AddressSanitizer.
        QCOMPARE(measureFolder(base, false).bytes, top + bottom);
        QCOMPARE(collectFiles(base, everything).size(), 2);

        const DescriptorLimit limit(64);
        QVERIFY(limit.isSet());
        QCOMPARE(measureFolder(base, false).bytes, top + bottom);
        QCOMPARE(scanStorageTree(base, {}).bytes, top + bottom);
        const QList<CleanupPart> old = collectFiles(base, [](const QDateTime &date) { return date < QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC); });
        QCOMPARE(old.size(), 1);
        QCOMPARE(old.first().bytes, bottom);
        QCOMPARE(old.first().url, base + QStringLiteral("/d").repeated(depth) + QStringLiteral("/bottom.log"));
    }

    // A folder and a side folder on every level: a walk that kept every
    // waiting folder open would need a descriptor per level.
    void combUnderFewDescriptors()
    {
        FixtureHome fx;
        const auto scratch = scratchFolder();
        const QString base = scratch->path();
        const int depth = 1000;
        qint64 small = 0;
        qint64 big = 0;
        QVERIFY(makeFolderChain(base, "d", depth, [&](int fd, int level) {
            ::mkdirat(fd, "side", 0755);
            const int side = ::openat(fd, "side", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            small += allocateAt(side, "note.txt", 5000);
            ::close(side);
            if (level == depth)
                big = allocateAt(fd, "big.iso", 150'000'000, longAgo);
        }));
        const auto cleanUp = qScopeGuard([&] { removeFolderChain(base, "d"); });

        const DescriptorLimit limit(64);
        QVERIFY(limit.isSet());
        QCOMPARE(scanStorageTree(base, {}).bytes, small + big);
        const QList<LargeFile> found = findLargeFiles(fx.environment(), base, {});
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().bytes, big);
        QVERIFY(found.first().url.endsWith(QStringLiteral("/d/d/big.iso")));
        QCOMPARE(measureFolder(base, false).bytes, small + big);
        QCOMPARE(collectFiles(base, everything).size(), depth + 1);
    }

    // 3,000 levels of 255-byte names: a task that copied its full path would
    // need gigabytes.
    void memoryStaysLinearInDepth()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any limit allows");
#endif
        const auto scratch = scratchFolder();
        const QString base = scratch->path();
        const QByteArray name(255, 'n');
        const int depth = 3000;
        qint64 bottom = 0;
        QVERIFY(makeFolderChain(base, name, depth, [&](int fd, int level) {
            if (level == depth)
                bottom = allocateAt(fd, "bottom.log", 5000, longAgo);
        }));
        const auto cleanUp = qScopeGuard([&] { removeFolderChain(base, name); });
        measureFolder(base, false);  // the pool's threads exist before the limit

        const AddressSpaceLimit limit(512LL << 20);
        QVERIFY(limit.isSet());
        QCOMPARE(scanStorageTree(base, {}).bytes, bottom);
        QCOMPARE(measureFolder(base, false).bytes, bottom);
        const QList<CleanupPart> old = collectFiles(base, everything);
        QCOMPARE(old.size(), 1);
        QCOMPARE(old.first().url.size(), base.size() + depth * 256 + 11);
    }

    void mountPointsFromTheTableAreNotEntered()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.homePath(QStringLiteral("Documents/work")));
        const QString kept = allocateFile(root + QStringLiteral("/kept.iso"), 150'000'000);
        fx.setModified(kept, longAgo);
        const QString share = fx.makeFolder(root + QStringLiteral("/nas share"));
        const QString inside = allocateFile(share + QStringLiteral("/deep/inside.iso"), 150'000'000);
        fx.setModified(inside, longAgo);
        // The root is reached through a link: mounts are matched on the folder it leads to.
        const QString linked = fx.makeSymlink(fx.homePath(QStringLiteral("work link")), root);

        WalkSetup setup;
        setup.mounts = MountTable({"/proc", QFile::encodeName(realPath(share).value_or(QString())).toStdString()});
        for (const QString &start : {root, linked}) {
            QCOMPARE(measureFolder(start, false, {}, setup).bytes, FixtureHome::allocated(kept));
            QCOMPARE(walkStorageTree(start, {}, {}, setup).bytes, FixtureHome::allocated(kept));
            QCOMPARE(collectFiles(start, everything, setup).size(), 1);
            const IgnoreList ignore;
            const LargeFileContext context{fx.now(), {}, {}};
            QCOMPARE(walkLargeFiles(start, ignore, context, setup).size(), 1);
        }
        // Without the table the same folder is an ordinary one.
        setup.mounts = MountTable();
        // Two files of one length can differ by a block on file systems that preallocate.
        QCOMPARE(measureFolder(root, false, {}, setup).bytes,
                 FixtureHome::allocated(kept) + FixtureHome::allocated(inside));
    }

    // A real mount that never answers, under a name that mountinfo escapes.
    void deadMountNeverHangsAWalk()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.homePath(QStringLiteral("Documents")));
        const QString kept = allocateFile(root + QStringLiteral("/kept.iso"), 150'000'000);
        fx.setModified(kept, longAgo);
        DeadMount mount(fx.makeFolder(root + QStringLiteral("/dead share")));
        if (!mount.isMounted())
            QSKIP("cannot mount a FUSE file system here");
        const qint64 expected = FixtureHome::allocated(kept);
        const Environment env = fx.environment();

        qint64 measured = -1;
        QVERIFY(endsWithoutTheMount(mount, [&] { measured = measureFolder(fx.home(), false).bytes; }));
        QCOMPARE(measured, expected);
        qint64 stored = -1;
        QVERIFY(endsWithoutTheMount(mount, [&] { stored = scanStorageTree(fx.rootPath(QStringLiteral("Users")), {}).bytes; }));
        QCOMPARE(stored, expected);
        qsizetype collected = -1;
        QVERIFY(endsWithoutTheMount(mount, [&] { collected = collectFiles(root, everything).size(); }));
        QCOMPARE(collected, 1);
        qsizetype large = -1;
        QVERIFY(endsWithoutTheMount(mount, [&] { large = findLargeFiles(env, root, {}).size(); }));
        QCOMPARE(large, 1);
    }

    // Past its descriptor limit a walk climbs back through "..": a folder
    // moved away meanwhile sends it back to its ancestors, by name.
    void climbsBackByNameWhenAFolderMoved()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.homePath(QStringLiteral("walked")));
        for (const char *folder : {"a/b/c/inner", "a/b/z/last"})
            fx.makeFolder(root + QLatin1Char('/') + QLatin1String(folder));
        const std::string native = QFile::encodeName(root).toStdString();

        Record record;
        bool moved = false;
        record.duringListing = [&](const std::string &path) {
            if (path == native + "/a/b/c")
                moved = moveAside(path, native + "/c moved");
        };
        WalkSetup setup;
        setup.openFolderLimit = 0;
        ParallelWalk walk(setup, {});
        walk.run(new RecordingTask(record, walk, native));
        QVERIFY(moved);
        QCOMPARE(listedBelow(record, root), (QStringList{"", "/a", "/a/b", "/a/b/c", "/a/b/c/inner", "/a/b/z",
                                                         "/a/b/z/last"}));
    }

    // ... and never through a link put in a folder's place.
    void neverClimbsBackThroughALink()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.homePath(QStringLiteral("walked")));
        for (const char *folder : {"a/b/c/inner", "a/b/z/last"})
            fx.makeFolder(root + QLatin1Char('/') + QLatin1String(folder));
        fx.makeFolder(fx.homePath(QStringLiteral("decoy/trap")));
        const QByteArray decoy = QFile::encodeName(fx.homePath(QStringLiteral("decoy")));
        const std::string native = QFile::encodeName(root).toStdString();

        Record record;
        bool replaced = false;
        record.duringListing = [&](const std::string &path) {
            if (path != native + "/a/b/c")
                return;
            replaced = moveAside(path, native + "/c moved") && moveAside(native + "/a/b", native + "/a/b moved")
                       && ::symlink(decoy.constData(), (native + "/a/b").c_str()) == 0;
        };
        WalkSetup setup;
        setup.openFolderLimit = 0;
        ParallelWalk walk(setup, {});
        walk.run(new RecordingTask(record, walk, native));
        QVERIFY(replaced);
        QVERIFY(isSymlink(root + QStringLiteral("/a/b")));
        // What was below b when it was left is not listed again, and the link is never followed.
        QCOMPARE(listedBelow(record, root), (QStringList{"", "/a", "/a/b", "/a/b/c", "/a/b/c/inner"}));
    }
};

QTEST_GUILESS_MAIN(TestWalks)
#include "tst_walks.moc"
