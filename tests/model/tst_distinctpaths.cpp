#include "model/DistinctPaths.h"

#include <QTest>
#include <limits>

using namespace tidwick;

namespace {

// "path=bytes" entries; an entry without "=" is a path of 0 bytes, and "=n"
// an entry without a path.
QList<SizedPath> entries(const QStringList &written)
{
    QList<SizedPath> list;
    for (const QString &entry : written) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        list.append(equals < 0 ? SizedPath{entry, 0}
                               : SizedPath{entry.left(equals), entry.mid(equals + 1).toLongLong()});
    }
    return list;
}

CleanupItem item(const QStringList &parts, qint64 bytes = -1)
{
    CleanupItem found;
    QList<CleanupPart> list;
    for (const SizedPath &part : entries(parts))
        list.append({part.path, part.bytes, std::nullopt});
    found.action = CleanupAction::trash(list);
    found.bytes = bytes < 0 ? found.action.partsBytes() : bytes;
    return found;
}

} // namespace

class TestDistinctPaths : public QObject
{
    Q_OBJECT
private slots:
    void countedOnce_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<bool>>("counted");
        QTest::addColumn<qint64>("sum");
        QTest::newRow("distinct places")
            << QStringList{"/h/a=10", "/h/b=20"} << QList<bool>{true, true} << qint64(30);
        QTest::newRow("one folder found twice counts first")
            << QStringList{"/h/C/x=10", "/h/y=5", "/h/C/x=10"} << QList<bool>{true, true, false} << qint64(15);
        QTest::newRow("a file inside a listed folder")
            << QStringList{"/h/C=100", "/h/C/x/big=60"} << QList<bool>{true, false} << qint64(100);
        QTest::newRow("the folder listed after what it holds")
            << QStringList{"/h/C/x/big=60", "/h/C=100"} << QList<bool>{false, true} << qint64(100);
        QTest::newRow("a name that only starts like a folder is beside it")
            << QStringList{"/h/C=100", "/h/C x=7", "/h/Cache=3"} << QList<bool>{true, true, true} << qint64(110);
        QTest::newRow("entries without a path always count")
            << QStringList{"=40", "/h/a=1", "=40"} << QList<bool>{true, true, true} << qint64(81);
        QTest::newRow("the root holds everything")
            << QStringList{"/h/a=1", "/=9"} << QList<bool>{false, true} << qint64(9);
        QTest::newRow("negative sizes add nothing")
            << QStringList{"/h/a=-5", "/h/b=2"} << QList<bool>{true, true} << qint64(2);
        QTest::newRow("nothing") << QStringList{} << QList<bool>{} << qint64(0);
    }
    void countedOnce()
    {
        QFETCH(QStringList, entries);
        const QList<SizedPath> list = ::entries(entries);
        QTEST(tidwick::countedOnce(list), "counted");
        QTEST(bytesCountedOnce(list), "sum");
    }

    void sumsStopAtTheLimit()
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        QCOMPARE(bytesCountedOnce(QList<SizedPath>{{"/a", most}, {"/b", most}}), most);
    }

    // An item's own size beyond its parts (a command's, or a finding measured
    // whole) counts without a path; its parts count by theirs.
    void itemsCountTheirPartsOnce_data()
    {
        QTest::addColumn<QList<CleanupItem>>("items");
        QTest::addColumn<qint64>("sum");
        QTest::newRow("two items over one folder")
            << QList<CleanupItem>{item({"/h/C/app=50", "/h/C/b=5"}), item({"/h/S/app=10", "/h/C/app=50"})}
            << qint64(65);
        QTest::newRow("an item inside another's part")
            << QList<CleanupItem>{item({"/h/C/app/f=30"}), item({"/h/C/app=50"})} << qint64(50);
        QTest::newRow("sizes without parts add up")
            << QList<CleanupItem>{item({}, 70), item({}, 70)} << qint64(140);
        QTest::newRow("a size beyond the parts")
            << QList<CleanupItem>{item({"/h/C/app=50"}, 80), item({"/h/C/app=50"})} << qint64(80);
    }
    void itemsCountTheirPartsOnce()
    {
        QFETCH(QList<CleanupItem>, items);
        QTEST(bytesCountedOnce(items), "sum");
    }
};

QTEST_GUILESS_MAIN(TestDistinctPaths)
#include "tst_distinctpaths.moc"
