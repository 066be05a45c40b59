#include "platform/FileInfo.h"
#include "platform/RemovalTarget.h"
#include "scan/Measure.h"
#include "support/DiskFixtures.h"
#include "support/FileFaults.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QTest>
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
        const QString elsewhere = fx.makeFolder(fx.rootPath(QStringLiteral("elsewhere")));
        fx.writeFile(elsewhere + QStringLiteral("/data"), 200'000);
        const QString mounted = fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches/com.mounted")));
        std::optional<TmpfsMount> tmpfs;
        if (bind) {
            QVERIFY(::mount(QFile::encodeName(elsewhere).constData(), QFile::encodeName(mounted).constData(),
                            nullptr, MS_BIND, nullptr) == 0);
        } else {
            tmpfs.emplace(mounted);
            QVERIFY(tmpfs->isMounted());
            fx.writeFile(mounted + QStringLiteral("/data"), 200'000);
        }
        const auto unbind = qScopeGuard([&] {
            if (bind)
                ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
        });
        for (const Measurement &m : {measureItem(mounted), measurePlace(mounted)}) {
            QCOMPARE(m.bytes, 0);
            QVERIFY(m.isMountPoint);
            QCOMPARE(m.identity, std::nullopt);
        }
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
