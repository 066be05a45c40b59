#include "platform/FileInfo.h"
#include "platform/RemovalTarget.h"
#include "scan/LinkedFiles.h"
#include "scan/Measure.h"
#include "scan/MountWatch.h"
#include "scan/ParallelWalk.h"
#include "support/DiskFixtures.h"
#include "support/EffectiveUser.h"
#include "support/FileFaults.h"
#include "support/FixtureHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <sys/mount.h>
#include <unistd.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

bool g_privateMounts = false;

QDateTime march(int day)
{
    return QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC);
}

bool hardLink(const QString &existing, const QString &link)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
}

// Hands the fixture to `user`, as root, so that a mode keeps that user out.
bool giveTo(const FixtureHome &fx, uid_t user)
{
    bool ok = ::chown(QFile::encodeName(fx.root()).constData(), user, user) == 0;
    QDirIterator it(fx.root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), user, user) == 0 && ok;
    return ok;
}

struct Expected {
    QString path;
    qint64 bytes;
    std::optional<QDateTime> newest;
};

// A file system on `folder` while this lives, holding a file of its own:
// a tmpfs, or a bind mount of another folder of the same one.
class MountedOn
{
public:
    MountedOn(FixtureHome &fx, const QString &folder, bool bind) : m_folder(QFile::encodeName(folder)), m_bind(bind)
    {
        if (bind) {
            const QString elsewhere = fx.makeFolder(fx.rootPath(QStringLiteral("elsewhere")));
            fx.writeFile(elsewhere + QStringLiteral("/data"), 200'000);
            m_mounted = ::mount(QFile::encodeName(elsewhere).constData(), m_folder.constData(), nullptr, MS_BIND,
                                nullptr) == 0;
            return;
        }
        m_tmpfs.emplace(folder);
        m_mounted = m_tmpfs->isMounted();
        if (m_mounted)
            fx.writeFile(folder + QStringLiteral("/data"), 200'000);
    }
    ~MountedOn()
    {
        if (m_bind && m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    MountedOn(const MountedOn &) = delete;
    MountedOn &operator=(const MountedOn &) = delete;

    bool isMounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_bind;
    bool m_mounted = false;
    std::optional<TmpfsMount> m_tmpfs;
};

} // namespace

class TestMeasure : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_privateMounts = enterPrivateMountNamespace(); }

    void fileMeasuresAllocatedSize()
    {
        FixtureHome fx;
        const QString file = fx.writeFile(fx.homePath(QStringLiteral("ten")), 10, march(2));
        const Measurement m = measureItem(file);
        QCOMPARE(m.bytes, FixtureHome::allocated(file));
        QVERIFY(m.bytes != 10);
        QCOMPARE(m.newest, march(2));
    }

    void newestDateComesFromFilesOnly()
    {
        FixtureHome fx;
        const QString folder = fx.makeFolder(fx.homePath(QStringLiteral("dates")));
        const QString a = fx.writeFile(folder + QStringLiteral("/a"), 5000, march(1));
        const QString b = fx.writeFile(folder + QStringLiteral("/deeper/b"), 7000, march(5));
        fx.setModified(folder + QStringLiteral("/deeper"), march(9));
        fx.setModified(folder, march(10));

        const Measurement withDates = measureFolder(folder, true);
        QCOMPARE(withDates.bytes, FixtureHome::allocated(a) + FixtureHome::allocated(b));
        QCOMPARE(withDates.newest, march(5));
        QCOMPARE(measureItem(folder).newest, march(5));

        const Measurement withoutDates = measureFolder(folder, false);
        QCOMPARE(withoutDates.bytes, withDates.bytes);
        QVERIFY(!withoutDates.newest);
    }

    void linksAddNothing()
    {
        FixtureHome fx;
        const QString big = fx.writeFile(fx.homePath(QStringLiteral("big/data")), 2'000'000);
        const QString folder = fx.makeFolder(fx.homePath(QStringLiteral("holder")));
        const QString small = fx.writeFile(folder + QStringLiteral("/small"), 100);
        fx.makeSymlink(folder + QStringLiteral("/toBig"), fx.homePath(QStringLiteral("big")));
        fx.makeSymlink(folder + QStringLiteral("/toFile"), big);

        QCOMPARE(measureFolder(folder, false).bytes, FixtureHome::allocated(small));
        // An item given directly is measured as the link, never through it;
        // a folder is a place looked up as a path, so a link to it is followed.
        const QString link = folder + QStringLiteral("/toBig");
        QCOMPARE(measureItem(link).bytes, FixtureHome::allocated(link));
        QCOMPARE(measureFolder(link, false).bytes, FixtureHome::allocated(big));
        QCOMPARE(measurePlace(link).bytes, FixtureHome::allocated(big));
        QCOMPARE(measurePlace(big).bytes, FixtureHome::allocated(big));
    }

    // As du counts them: once per measurement, wherever the links are.
    void hardLinksCountOnce()
    {
        FixtureHome fx;
        const QString cache = fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches/store")));
        const QString blob = allocateFile(cache + QStringLiteral("/blob"), 100'000'000);
        for (int i = 1; i <= 9; ++i) {
            const QString link = fx.makeFolder(cache + QStringLiteral("/sub%1").arg(i % 3)) + QStringLiteral("/link%1").arg(i);
            QVERIFY(::link(QFile::encodeName(blob).constData(), QFile::encodeName(link).constData()) == 0);
        }
        QCOMPARE(lstatPath(blob)->st_nlink, nlink_t(10));
        QCOMPARE(measureFolder(cache, false).bytes, FixtureHome::allocated(blob));
        QCOMPARE(measureItem(cache).bytes, FixtureHome::allocated(blob));
        // Each measurement counts it once: two folders each hold a link.
        QCOMPARE(measureFolders({cache + QStringLiteral("/sub0"), cache + QStringLiteral("/sub1")}),
                 2 * FixtureHome::allocated(blob));
    }

    // Around a removal, each file with several links is counted apart and
    // met once per link below the places: it frees its blocks, once, only
    // when every link lay there and none is left afterwards.
    void aRemovalFreesAFileWithItsLastLink()
    {
        FixtureHome fx;
        const QString store = fx.makeFolder(fx.homePath(QStringLiteral("store")));
        const QString other = fx.makeFolder(fx.homePath(QStringLiteral("other")));
        const QString shared = allocateFile(store + QStringLiteral("/shared"), 2'000'000);
        QVERIFY(hardLink(shared, fx.makeFolder(store + QStringLiteral("/inner")) + QStringLiteral("/again")));
        QVERIFY(hardLink(shared, other + QStringLiteral("/shared")));
        const QString kept = allocateFile(store + QStringLiteral("/kept"), 1'000'000);
        QVERIFY(hardLink(kept, fx.makeFolder(fx.homePath(QStringLiteral("Documents"))) + QStringLiteral("/kept")));
        const QString own = fx.writeFile(other + QStringLiteral("/own"), 9000);
        const qint64 s = FixtureHome::allocated(shared);
        const qint64 k = FixtureHome::allocated(kept);
        const qint64 o = FixtureHome::allocated(own);
        using Freed = std::vector<std::int64_t>;

        // Two of its three links as places of their own: it stays.
        LinkLedger some;
        const QList<Measurement> files = measureBeforeRemoval({other + QStringLiteral("/shared"), own, shared}, some);
        QCOMPARE(files.at(0).linkedBytes, s);
        QCOMPARE(files.at(1).linkedBytes, 0);
        QCOMPARE(some.freedPerPlace(3), (Freed{0, 0, 0}));

        LinkLedger ledger;
        const QList<Measurement> before = measureBeforeRemoval({other, store}, ledger);
        QCOMPARE(before.at(0).bytes, s + o);
        QCOMPARE(before.at(0).linkedBytes, s);
        QCOMPARE(before.at(1).bytes, s + k);
        QCOMPARE(before.at(1).linkedBytes, s + k);
        // Every link of `shared` lies below the places, and it counts at the
        // first that holds one; ~/Documents keeps `kept`.
        QCOMPARE(ledger.freedPerPlace(2), (Freed{s, 0}));

        QVERIFY(QDir(store).removeRecursively());
        const QList<Measurement> after = measureAfterRemoval({other, QString()}, ledger);
        QCOMPARE(after.at(0).bytes, s + o);
        QCOMPARE(after.at(0).linkedBytes, s);  // its one link left is still there
        QCOMPARE(ledger.freedPerPlace(2), (Freed{0, 0}));
    }

    void namesThatAreNotUtf8StillCount()
    {
        FixtureHome fx;
        const QString folder = fx.makeFolder(fx.homePath(QStringLiteral("odd")));
        const qint64 raw = allocateRawNamed(folder, "\xff.iso", 150'000);
        QVERIFY(makeRawNamedFolder(folder, "\xfe"));
        const qint64 inside = allocateRawNamed(folder + QStringLiteral("/\uFFFD"), "x", 1);  // a real "\uFFFD" folder
        const qint64 deeper = allocateRawNamed(folder, "\xfe/inner", 40'000);
        QVERIFY(raw > 0 && inside > 0 && deeper > 0);
        QCOMPARE(measureFolder(folder, false).bytes, raw + inside + deeper);
    }

    void missingAndEmpty()
    {
        FixtureHome fx;
        const Measurement missing = measureItem(fx.homePath(QStringLiteral("nothing here")));
        QCOMPARE(missing.bytes, 0);
        QVERIFY(!missing.newest);
        const Measurement empty = measureFolder(fx.makeFolder(fx.homePath(QStringLiteral("empty"))), true);
        QCOMPARE(empty.bytes, 0);
        QVERIFY(!empty.newest);
    }

    // What a removal recognises a part by: the object at the path itself,
    // a link as the link even where the place is measured through it.
    void theIdentityIsThePathsOwn()
    {
        FixtureHome fx;
        const QString file = fx.writeFile(fx.homePath(QStringLiteral("Library/Caches/a.bin")), 100);
        const QString folder = fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches/store")));
        fx.writeFile(folder + QStringLiteral("/blob"), 5000);
        const QString link = fx.makeSymlink(fx.homePath(QStringLiteral("Library/Caches/linked")), folder);
        QCOMPARE(measureItem(file).identity, identityAt(file));
        QCOMPARE(measureItem(folder).identity, identityAt(folder));
        QCOMPARE(measurePlace(folder).identity, identityAt(folder));
        QCOMPARE(measurePlace(link).identity, identityAt(link));
        QVERIFY(identityAt(link) != identityAt(folder));
        QCOMPARE(measureItem(fx.homePath(QStringLiteral("missing"))).identity, std::nullopt);
    }

    // A file system mounted on a folder a scanner names, another one or a
    // bind mount of this one, is no part: it measures nothing.
    void aMountPointMeasuresNothing_data()
    {
        QTest::addColumn<bool>("bind");
        QTest::newRow("tmpfs") << false;
        QTest::newRow("bind mount") << true;
    }
    void aMountPointMeasuresNothing()
    {
        QFETCH(bool, bind);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FixtureHome fx;
        const QString mounted = fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches/com.mounted")));
        const MountedOn mount(fx, mounted, bind);
        QVERIFY(mount.isMounted());
        for (const Measurement &m : {measureItem(mounted), measurePlace(mounted)}) {
            QCOMPARE(m.bytes, 0);
            QVERIFY(m.isMountPoint);
            QCOMPARE(m.identity, std::nullopt);
        }
    }

    // One walk over a list gives each place what it measures alone: places
    // that overlap or repeat, a file, a link, a missing path, hard links
    // shared between places, and a folder the reader may not enter.
    void aListMeasuresEachPlaceAsAlone_data()
    {
        QTest::addColumn<bool>("places");
        QTest::newRow("items") << false;
        QTest::newRow("places") << true;
    }
    void aListMeasuresEachPlaceAsAlone()
    {
        QFETCH(bool, places);
        FixtureHome fx;
        const QString store = fx.makeFolder(fx.homePath(QStringLiteral("store")));
        const QString inner = fx.makeFolder(store + QStringLiteral("/inner"));
        const QString other = fx.makeFolder(fx.homePath(QStringLiteral("other")));
        const QString blob = allocateFile(store + QStringLiteral("/blob"), 3'000'000);
        fx.setModified(blob, march(1));
        QVERIFY(hardLink(blob, inner + QStringLiteral("/blob link")));
        QVERIFY(hardLink(blob, other + QStringLiteral("/blob link")));
        const QString small = fx.writeFile(inner + QStringLiteral("/small"), 5000, march(7));
        const QString own = fx.writeFile(other + QStringLiteral("/own"), 9000, march(3));
        const QString file = fx.writeFile(fx.homePath(QStringLiteral("file.bin")), 12000, march(2));
        const QString locked = fx.makeFolder(store + QStringLiteral("/locked"));
        fx.writeFile(locked + QStringLiteral("/hidden away"), 40'000, march(9));
        const QString linked = fx.makeSymlink(fx.homePath(QStringLiteral("store link")), store);
        const qint64 b = FixtureHome::allocated(blob);
        const qint64 s = FixtureHome::allocated(small);
        const QDateTime linkDate = modificationDate(*lstatPath(linked));

        const QList<Expected> expected{
            {store, b + s, march(7)},
            {inner, s + b, march(7)},
            {store, b + s, march(7)},
            {other, b + FixtureHome::allocated(own), march(3)},
            {file, FixtureHome::allocated(file), march(2)},
            {linked, places ? b + s : FixtureHome::allocated(linked), places ? march(7) : linkDate},
            {fx.homePath(QStringLiteral("missing")), 0, std::nullopt},
            {inner + QStringLiteral("/blob link"), b, march(1)},
            {locked, 0, std::nullopt},
        };
        QStringList paths;
        for (const Expected &e : expected)
            paths.append(e.path);

        const bool root = ::geteuid() == 0;
        const uid_t user = root ? 65534 : ::geteuid();
        QVERIFY(!root || giveTo(fx, user));
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);
        const auto readable = qScopeGuard([&] { ::chmod(QFile::encodeName(locked).constData(), 0700); });
        QList<Measurement> measured;
        {
            const EffectiveUser as(root ? std::optional<uid_t>(user) : std::nullopt);
            QVERIFY(as.isSet());
            measured = places ? measurePlaces(paths) : measureItems(paths);
        }
        QCOMPARE(measured.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QByteArray row = QFile::encodeName(expected.at(i).path);
            QVERIFY2(measured.at(i).bytes == expected.at(i).bytes, row.constData());
            QVERIFY2(measured.at(i).newest == expected.at(i).newest, row.constData());
            QVERIFY2(measured.at(i).identity == identityAt(expected.at(i).path), row.constData());
            QVERIFY2(!measured.at(i).isMountPoint, row.constData());
        }
    }

    // Many places walked at once on every thread of the pool: each result
    // lands in its own place's slot.
    void manyPlacesKeepTheirOwnResults()
    {
        FixtureHome fx;
        QStringList paths;
        QList<qint64> expected;
        for (int i = 0; i < 240; ++i) {
            const QString place = fx.makeFolder(fx.homePath(QStringLiteral("Caches/app%1").arg(i)));
            const QString a = fx.writeFile(place + QStringLiteral("/a"), (i % 29 + 1) * 4096);
            const QString b = fx.writeFile(place + QStringLiteral("/sub/deeper/b"), (i % 5) * 40'000);
            paths.append(place);
            expected.append(FixtureHome::allocated(a) + FixtureHome::allocated(b));
        }
        const QList<Measurement> measured = measureItems(paths);
        QCOMPARE(measured.size(), paths.size());
        for (qsizetype i = 0; i < paths.size(); ++i)
            QCOMPARE(measured.at(i).bytes, expected.at(i));
    }

    // On a pool without workers the places run in list order, so where the
    // walk halts is known: the caller cancelled before, the second listing
    // takes the walk past 4096 entries, and the places after it are never
    // opened. Each keeps what it measured, and every path is still looked at.
    void aCancelledListStopsAtThePlaceWhereTheWalkHalts()
    {
        FixtureHome fx;
        QStringList paths;
        for (const char *name : {"first", "second"}) {
            const QString folder = fx.makeFolder(fx.homePath(QLatin1String(name)));
            for (int i = 0; i < 2100; ++i)
                fx.writeFile(folder + QStringLiteral("/f%1").arg(i), 1);
            paths.append(folder);
        }
        paths.append(fx.writeFile(fx.homePath(QStringLiteral("third/only")), 1000).section(QLatin1Char('/'), 0, -2));
        paths.append(fx.writeFile(fx.homePath(QStringLiteral("file")), 1000));
        paths.append(fx.writeFile(fx.homePath(QStringLiteral("fourth/only")), 1000).section(QLatin1Char('/'), 0, -2));
        const qint64 each = FixtureHome::allocated(paths.first() + QStringLiteral("/f0"));

        WorkPool alone(0);
        WalkSetup setup;
        setup.pool = &alone;
        std::stop_source source;
        source.request_stop();
        const QList<Measurement> measured = measureItems(paths, source.get_token(), setup);
        QCOMPARE(measured.size(), 5);
        QCOMPARE(measured.at(0).bytes, 2100 * each);
        QCOMPARE(measured.at(1).bytes, 2100 * each);
        QCOMPARE(measured.at(2).bytes, 0);
        QCOMPARE(measured.at(3).bytes, FixtureHome::allocated(paths.at(3)));
        QCOMPARE(measured.at(4).bytes, 0);
        for (qsizetype i = 0; i < paths.size(); ++i)
            QCOMPARE(measured.at(i).identity, identityAt(paths.at(i)));
        // Not cancelled, the same list measures everything.
        QCOMPARE(measureItems(paths, {}, setup).at(4).bytes,
                 FixtureHome::allocated(paths.at(4) + QStringLiteral("/only")));
    }

    // The table is read once and shared until the kernel reports a mount
    // or an unmount; a list walk then neither offers nor enters the mount.
    void theMountTableIsReadAgainOnlyAfterAChange()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FixtureHome fx;
        const QString caches = fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches")));
        const QString kept = fx.writeFile(caches + QStringLiteral("/kept"), 30'000);
        const QString mounted = fx.makeFolder(caches + QStringLiteral("/com.mounted"));
        const auto before = currentMounts();
        QCOMPARE(currentMounts().get(), before.get());
        const QString real = QFileInfo(mounted).canonicalFilePath();
        const auto isListed = [&](const std::shared_ptr<const MountSnapshot> &mounts) {
            const auto &points = mounts->points.mountPoints();
            return std::find(points.begin(), points.end(), QFile::encodeName(real).toStdString()) != points.end()
                   && mountPointOf(real, mounts->table).value_or(MountPoint()).path == real;
        };
        QVERIFY(!isListed(before));
        {
            TmpfsMount tmpfs(mounted);
            QVERIFY(tmpfs.isMounted());
            fx.writeFile(mounted + QStringLiteral("/data"), 200'000);
            const auto during = currentMounts();
            QVERIFY(during.get() != before.get());
            QVERIFY(isListed(during));
            QCOMPARE(currentMounts().get(), during.get());

            const QList<Measurement> measured = measureItems({mounted, caches, mounted});
            for (const qsizetype i : {0, 2}) {
                QCOMPARE(measured.at(i).bytes, 0);
                QVERIFY(measured.at(i).isMountPoint);
                QCOMPARE(measured.at(i).identity, std::nullopt);
            }
            QCOMPARE(measured.at(1).bytes, FixtureHome::allocated(kept));
        }
        QVERIFY(!isListed(currentMounts()));
    }

    // A mount the table does not name (made after it was read, or spelled
    // otherwise there) is still told by the folder itself: not offered,
    // and not entered by a walk of the folder above it.
    void anUnlistedMountPointMeasuresNothing_data() { aMountPointMeasuresNothing_data(); }
    void anUnlistedMountPointMeasuresNothing()
    {
        QFETCH(bool, bind);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FixtureHome fx;
        const QString caches = fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches")));
        const QString kept = fx.writeFile(caches + QStringLiteral("/kept"), 30'000);
        const QString mounted = fx.makeFolder(caches + QStringLiteral("/com.mounted"));
        const MountedOn mount(fx, mounted, bind);
        QVERIFY(mount.isMounted());
        WalkSetup unlisted;
        unlisted.mounts = MountTable();
        const QList<Measurement> measured = measureItems({mounted, caches}, {}, unlisted);
        QCOMPARE(measured.at(0).bytes, 0);
        QVERIFY(measured.at(0).isMountPoint);
        QCOMPARE(measured.at(0).identity, std::nullopt);
        QCOMPARE(measured.at(1).bytes, FixtureHome::allocated(kept));
        QCOMPARE(measured.at(1).identity, identityAt(caches));
    }

    // A link on the way to a part (the user moved ~/Library elsewhere) is
    // followed to reach it; the part is what lies there, the link's target
    // never stands in for it.
    void aPartBehindALinkedFolderIsItsOwn()
    {
        FixtureHome fx;
        const QString moved = fx.makeFolder(fx.rootPath(QStringLiteral("disk/Library/Caches/com.app")));
        const QString blob = fx.writeFile(moved + QStringLiteral("/blob"), 70'000);
        fx.makeSymlink(fx.homePath(QStringLiteral("Moved")), fx.rootPath(QStringLiteral("disk/Library")));
        const QString part = fx.homePath(QStringLiteral("Moved/Caches/com.app"));
        const QString linkedPart = fx.makeSymlink(fx.homePath(QStringLiteral("Moved/Caches/com.linked")), moved);
        const QList<Measurement> measured = measureItems({part, linkedPart});
        QCOMPARE(measured.at(0).bytes, FixtureHome::allocated(blob));
        QCOMPARE(measured.at(0).identity, identityAt(moved));
        QCOMPARE(measured.at(1).bytes, FixtureHome::allocated(linkedPart));
        QCOMPARE(measured.at(1).identity, identityAt(linkedPart));
        QVERIFY(identityAt(linkedPart) != identityAt(moved));
    }

    // A folder of very many entries is examined in batches on several
    // threads: hard links between entries of different batches count once,
    // the newest date and the subfolders among the entries are not lost.
    void aWideFolderMeasuresAsANarrowOne()
    {
        FixtureHome fx;
        const QString wide = fx.makeFolder(fx.homePath(QStringLiteral("Mail Downloads")));
        constexpr int files = 14'000;
        qint64 expected = 0;
        for (int i = 0; i < files; ++i) {
            const QString file =
                fx.writeFile(wide + QStringLiteral("/m%1").arg(i), 1 + i % 3000, march(1 + i % 20));
            expected += FixtureHome::allocated(file);
        }
        // One file of each hundred has a link elsewhere in the folder, and one in a subfolder.
        for (int i = 0; i < files; i += 100) {
            const QString file = wide + QStringLiteral("/m%1").arg(i);
            QVERIFY(hardLink(file, wide + QStringLiteral("/link%1").arg(i)));
            const QString sub = fx.makeFolder(wide + QStringLiteral("/sub%1").arg(i % 7));
            QVERIFY(hardLink(file, sub + QStringLiteral("/l%1").arg(i)));
        }
        const QString deep = fx.writeFile(wide + QStringLiteral("/sub3/deeper/d"), 70'000, march(23));
        expected += FixtureHome::allocated(deep);
        const QString late = fx.writeFile(wide + QStringLiteral("/m%1").arg(files), 5000, march(24));
        expected += FixtureHome::allocated(late);

        const Measurement measured = measureFolder(wide, true);
        QCOMPARE(measured.bytes, expected);
        QCOMPARE(measured.newest, march(24));
        QCOMPARE(measureItems({wide, wide}).at(1).bytes, expected);
        // Walked alone, on one thread, the same folder measures the same.
        WorkPool alone(0);
        WalkSetup setup;
        setup.pool = &alone;
        QCOMPARE(measureFolder(wide, true, {}, setup).bytes, expected);
    }

    void measureFoldersSumsInOrder()
    {
        FixtureHome fx;
        const QString a = fx.writeFile(fx.homePath(QStringLiteral("one/a")), 3000);
        const QString b = fx.writeFile(fx.homePath(QStringLiteral("two/b")), 9000);
        QCOMPARE(measureFolders({fx.homePath(QStringLiteral("one")), fx.homePath(QStringLiteral("missing")),
                                 fx.homePath(QStringLiteral("two"))}),
                 FixtureHome::allocated(a) + FixtureHome::allocated(b));
    }

    void cancellationStopsAtThe4096thEntry()
    {
        FixtureHome fx;
        const QString folder = fx.makeFolder(fx.homePath(QStringLiteral("many")));
        for (int i = 0; i < 10'000; ++i)
            fx.writeFile(folder + QStringLiteral("/f%1").arg(i), 1);
        const qint64 each = FixtureHome::allocated(folder + QStringLiteral("/f0"));

        QCOMPARE(measureFolder(folder, false).bytes, 10'000 * each);

        std::stop_source source;
        source.request_stop();
        // The 4096th entry is the first one the check sees, and it is not read.
        QCOMPARE(measureFolder(folder, true, source.get_token()).bytes, 4095 * each);
    }
};

QTEST_GUILESS_MAIN(TestMeasure)
#include "tst_measure.moc"
