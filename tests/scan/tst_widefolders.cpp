// Folders of very many entries, whose entries are examined in batches on
// several threads: every walk must find in them what it finds when one
// thread examines them all, in the same order.
#include "model/IgnoreList.h"
#include "scan/DirectoryReader.h"
#include "scan/LargeFileWalk.h"
#include "scan/LargeFiles.h"
#include "scan/Measure.h"
#include "scan/ParallelWalk.h"
#include "scan/StorageTreeWalk.h"
#include "scan/WideListing.h"
#include "support/DiskFixtures.h"
#include "support/FileFaults.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

bool g_privateMounts = false;

QDateTime march(int day)
{
    return QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC);
}

bool touch(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

// One wide folder with a bit of everything among its entries, scattered
// through the listing so that every batch holds some: subfolders, hard
// links within the folder and into a subfolder, links to files and to
// folders, packages, a fifo, files over the large-file floor, and (as root)
// a mount point. `expected`: what measuring it must give.
struct WideFixture {
    FixtureHome fx;
    QString wide;
    qint64 expected = 0;
    QStringList large;     // the files over the floor
    QString twin, twinOf;  // a hard link to a file of the retained size
    std::optional<TmpfsMount> mount;

    WideFixture()
    {
        wide = fx.makeFolder(fx.homePath(QStringLiteral("Mail Downloads")));
        constexpr int files = 12'000;
        for (int i = 0; i < files; ++i) {
            const QString file = fx.writeFile(at(QStringLiteral("m%1").arg(i)), 1 + i % 3000, march(1 + i % 20));
            expected += FixtureHome::allocated(file);
            if (i % 1000 == 1) {
                QVERIFY(makeHardLink(file, at(QStringLiteral("link%1").arg(i))));
                const QString sub = fx.makeFolder(at(QStringLiteral("sub%1").arg(i)));
                QVERIFY(makeHardLink(file, sub + QStringLiteral("/again")));
                expected += FixtureHome::allocated(fx.writeFile(sub + QStringLiteral("/own"), 5000, march(5)));
            } else if (i % 1000 == 2) {
                fx.makeSymlink(at(QStringLiteral("to-file%1").arg(i)), file);
                fx.makeSymlink(at(QStringLiteral("to-folder%1").arg(i)), fx.home());
            } else if (i % 4000 == 3) {
                const QString package = at(QStringLiteral("Pack%1.app").arg(i));
                expected += FixtureHome::allocated(fx.writeFile(package + QStringLiteral("/Contents/data"), 300'000, march(5)));
            }
        }
        fx.makeFifo(at(QStringLiteral("pipe")));
        const QString deep = fx.writeFile(at(QStringLiteral("sub1001/deeper/d")), 70'000, march(23));
        expected += FixtureHome::allocated(deep);
        const QString late = fx.writeFile(at(QStringLiteral("m%1").arg(files)), 5000, march(24));
        expected += FixtureHome::allocated(late);
        for (int k = 0; k < 4; ++k)
            expected += FixtureHome::allocated(fx.writeFile(at(QStringLiteral("big%1").arg(k)), 4'000'000 + k * 500'000, march(5)));
        twinOf = at(QStringLiteral("big2"));
        twin = at(QStringLiteral("big-twin"));
        QVERIFY(makeHardLink(twinOf, twin));
        for (int k = 0; k < 2; ++k) {
            large.append(allocateFile(at(QStringLiteral("disc%1.iso").arg(k)), 110'000'000 + k * 10'000'000));
            fx.setModified(large.last(), QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
            expected += FixtureHome::allocated(large.last());
        }
        if (g_privateMounts) {
            mount.emplace(fx.makeFolder(at(QStringLiteral("share"))));
            QVERIFY(mount->isMounted());
            fx.writeFile(at(QStringLiteral("share/inside")), 200'000);
        }
    }

    QString at(const QString &name) const { return wide + QLatin1Char('/') + name; }
};

WalkSetup setupOn(WorkPool &pool)
{
    WalkSetup setup;
    setup.pool = &pool;
    return setup;
}

} // namespace

class TestWideFolders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_privateMounts = enterPrivateMountNamespace(); }

    // Measured, mapped and searched on the shared pool, on a pool of two
    // and on the calling thread alone, the wide folder gives one answer.
    void everyWalkFindsWhatOneThreadFinds()
    {
        const WideFixture w;
        WorkPool alone(0);
        WorkPool two(2);
        const WalkSetup shared;
        const WalkSetup single = setupOn(alone);
        const WalkSetup pair = setupOn(two);

        const Measurement one = measureFolder(w.wide, true, {}, single);
        QCOMPARE(one.bytes, w.expected);
        QCOMPARE(one.newest, march(24));
        for (const WalkSetup *setup : {&shared, &pair}) {
            const Measurement measured = measureFolder(w.wide, true, {}, *setup);
            QCOMPARE(measured.bytes, w.expected);
            QCOMPARE(measured.newest, march(24));
        }
        QCOMPARE(measureItems({w.wide, w.at(QStringLiteral("m5")), w.wide}).at(2).bytes, w.expected);

        const StorageNode tree = walkStorageTree(w.wide, {}, {}, single);
        QCOMPARE(tree.bytes, w.expected);
        // Of a file and its hard link, the one listed first carries the size.
        const QStringList order = listingOrder(w.wide);
        const bool twinFirst = order.indexOf(QStringLiteral("big-twin")) < order.indexOf(QStringLiteral("big2"));
        const QString first = QStringLiteral("big-twin"), second = QStringLiteral("big2");
        QVERIFY(tree.child(twinFirst ? first : second).has_value());
        QVERIFY(!tree.child(twinFirst ? second : first).has_value());
        QVERIFY(!tree.child(QStringLiteral("share")).has_value());
        QCOMPARE(walkStorageTree(w.wide, {}, {}, shared), tree);
        QCOMPARE(walkStorageTree(w.wide, {}, {}, pair), tree);

        const IgnoreList ignore;
        const LargeFileContext context{w.fx.now(), {}, {}};
        const QList<LargeFile> found = walkLargeFiles(w.wide, ignore, context, single);
        QStringList isos;
        for (const LargeFile &file : found)
            if (file.url.endsWith(QLatin1String(".iso")))
                isos.append(file.url);
        QStringList listed;
        for (const QString &name : order)
            if (name.endsWith(QLatin1String(".iso")))
                listed.append(w.at(name));
        QCOMPARE(isos, listed);
        QCOMPARE(walkLargeFiles(w.wide, ignore, context, shared), found);
        QCOMPARE(walkLargeFiles(w.wide, ignore, context, pair), found);
    }

    // Stopped while batches are out, a listing still hands every batch back
    // once, in order, and asks for no status after the stop.
    void aStopMidBatchHandsBackEveryBatchUnread()
    {
        FixtureHome fx;
        const QString folder = fx.makeFolder(fx.homePath(QStringLiteral("many")));
        constexpr std::size_t batches = 12;
        constexpr std::size_t count = WideListing::inlineEntries + batches * WideListing::batchSize;
        for (std::size_t i = 0; i < count; ++i)
            QVERIFY(touch(folder + QStringLiteral("/f%1").arg(i)));
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);

        WorkPool two(2);
        std::stop_source stop;
        QStringList listed, taken;
        std::vector<std::pair<bool, bool>> seen;  // (read, after the stop) of each entry taken
        {
            WideListing wide(fd, two, stop.get_token(), [&](const WideBatch &batch) {
                batch.forEach([&](std::string_view name, const WideEntry &entry) {
                    taken.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
                    seen.emplace_back(entry.readable, stop.stop_requested());
                });
                stop.request_stop();
            });
            std::vector<char> buffer(DirectoryReader::bufferSize);
            DirectoryReader reader(fd, buffer.data());
            DirectoryEntry entry;
            while (reader.next(entry))
                if (wide.admit(entry, true))
                    listed.append(QString::fromUtf8(entry.name));
            wide.finish();
        }
        ::close(fd);
        QCOMPARE(listed.size(), qsizetype(batches * WideListing::batchSize));
        QCOMPARE(taken, listed);
        // The first batch was read whole; the last was published after the stop and read not at all.
        QVERIFY(std::all_of(seen.begin(), seen.begin() + WideListing::batchSize, [](auto s) { return s.first; }));
        QVERIFY(std::none_of(seen.end() - WideListing::batchSize, seen.end(), [](auto s) { return s.first; }));
    }
};

QTEST_GUILESS_MAIN(TestWideFolders)
#include "tst_widefolders.moc"
