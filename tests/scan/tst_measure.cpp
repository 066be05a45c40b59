#include "platform/FileInfo.h"
#include "scan/Measure.h"
#include "support/DiskFixtures.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QTest>
#include <unistd.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

QDateTime march(int day)
{
    return QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC);
}

} // namespace

class TestMeasure : public QObject
{
    Q_OBJECT
private slots:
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
