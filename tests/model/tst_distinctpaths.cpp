/*
 * Checks how the path model counts overlapping entries once. countedOnce gives one flag per
 * SizedPath, bytesCountedOnce sums only the flagged bytes, PlaceSet answers whether a path lies at
 * or below any listed place, and an overload of bytesCountedOnce does the same over CleanupItems.
 * The entries helper turns compact "path=bytes|real|inode" strings into SizedPath values, so each
 * data row stays one readable line. item wraps such parts in a trash action. Each data slot fills
 * named columns, and its test slot fetches one row and compares by column name with QTEST.
 */
#include "model/DistinctPaths.h"
#include "model/Places.h"

#include <QTest>
#include <limits>

using namespace tidwick;

namespace {

// "path=bytes" entries; an entry without "=" is a path of 0 bytes, and "=n"
// an entry without a path. "path=bytes|real" adds where it really is,
// "path=bytes|real|inode" (or "path=bytes||inode") the object found there.
QList<SizedPath> entries(const QStringList &written)
{
    QList<SizedPath> list;
    for (const QString &entry : written) {
        // Field 0 holds the sized path, field 1 the real place and field 2 the inode. An entry
        // without "|" is a single field.
        const QStringList fields = entry.split(QLatin1Char('|'));
        const QString &sized = fields.first();
        // indexOf returns -1 when there is no "=", so "/h/a" becomes {"/h/a", 0}. "=40" gives
        // equals 0, which makes an empty path of 40 bytes.
        const qsizetype equals = sized.indexOf(QLatin1Char('='));
        SizedPath path = equals < 0 ? SizedPath{sized, 0}
                                    : SizedPath{sized.left(equals), sized.mid(equals + 1).toLongLong()};
        // value(1) returns an empty string when the field is absent, so plain entries keep an
        // empty realPlace.
        path.realPlace = fields.value(1);
        // The device is always 1, so two parsed entries share an identity exactly when their inode
        // fields match. "path=bytes||7" sets an identity while leaving the real place empty.
        if (fields.size() > 2)
            path.identity = FileIdentity{1, fields.at(2).toULongLong()};
        list.append(path);
    }
    return list;
}

// A negative bytes, the default, means "use the parts' total". Any other value overrides it, so a
// test can give an item more bytes than its parts, or bytes with no parts at all.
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
    // Each row gives the entries, the expected counted flag of each entry in input order, and the
    // expected sum of the counted bytes.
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
        // Input order does not decide the winner: a folder listed after what it holds is still the
        // one counted, so a later entry can uncount an earlier one.
        QTest::newRow("the folder listed after what it holds")
            << QStringList{"/h/C/x/big=60", "/h/C=100"} << QList<bool>{false, true} << qint64(100);
        // "/h/C x" and "/h/Cache" share the text "/h/C" but do not lie inside it. Only a "/" right
        // after the folder's name makes containment, so 100+7+3 = 110.
        QTest::newRow("a name that only starts like a folder is beside it")
            << QStringList{"/h/C=100", "/h/C x=7", "/h/Cache=3"} << QList<bool>{true, true, true} << qint64(110);
        // "." and "-" come before "/": a sibling's name sorts between a folder
        // and what it holds unless "/" is taken as the lowest character.
        QTest::newRow("a sibling named with a lower character")
            << QStringList{"/home/u/Library/Caches/app=100", "/home/u/Library/Caches/app.old/x=7",
                           "/home/u/Library/Caches/app-2=3", "/home/u/Library/Caches/app/y=60"}
            << QList<bool>{true, true, true, false} << qint64(110);
        // If "/" sorts lowest, the order becomes "/h/C", "/h/C/y", "/h/C.x". The child then sits
        // right after its folder and is uncounted, giving 100+7 = 107.
        QTest::newRow("a short sibling named with a lower character")
            << QStringList{"/h/C/y=60", "/h/C.x=7", "/h/C=100"} << QList<bool>{false, true, true} << qint64(107);
        // Empty paths are never merged with one another, so both "=40" entries count: 40+1+40 =
        // 81.
        QTest::newRow("entries without a path always count")
            << QStringList{"=40", "/h/a=1", "=40"} << QList<bool>{true, true, true} << qint64(81);
        // "/" holds "/h/a", so only the root's 9 bytes count even though it comes last.
        QTest::newRow("the root holds everything")
            << QStringList{"/h/a=1", "/=9"} << QList<bool>{false, true} << qint64(9);
        // The negative entry is still flagged as counted but adds nothing to the sum, which stays
        // 2.
        QTest::newRow("negative sizes add nothing")
            << QStringList{"/h/a=-5", "/h/b=2"} << QList<bool>{true, true} << qint64(2);
        QTest::newRow("nothing") << QStringList{} << QList<bool>{} << qint64(0);
        // One folder reached by two paths (a link on the way of one).
        QTest::newRow("one object by two paths counts first")
            << QStringList{"/h/C/app=50||7", "/h/S/lnk/app=50||7", "/h/C/b=5||8"} << QList<bool>{true, false, true}
            << qint64(55);
        // Different written paths with the same realPlace are one place, so only the first entry's
        // 50 counts.
        QTest::newRow("one real place by two paths counts first")
            << QStringList{"/h/C/app=50|/h/C/app", "/h/S/lnk/app=50|/h/C/app"} << QList<bool>{true, false}
            << qint64(50);
        // The first entry's real place "/h/C/app/f" lies inside the second's "/h/C/app", so 30 is
        // dropped in favour of 50.
        QTest::newRow("inside another where it really is")
            << QStringList{"/h/S/lnk/app/f=30|/h/C/app/f", "/h/C/app=50|/h/C/app"} << QList<bool>{false, true}
            << qint64(50);
        // Written below a part that is a link, really elsewhere: the link's
        // removal does not take it.
        QTest::newRow("below a link part as written only")
            << QStringList{"/h/C/lnk=4|/h/C/lnk", "/h/C/lnk/f=30|/data/f"} << QList<bool>{true, true} << qint64(34);
        // Both entries carry inode 9 on device 1. With the default sameness that makes them one
        // file, so only 10 counts.
        QTest::newRow("hard links of one file count once")
            << QStringList{"/h/a/f=10|/h/a/f|9", "/h/b/f=10|/h/b/f|9"} << QList<bool>{true, false} << qint64(10);
    }
    // The rows are parsed once, and both the flags and the sum are taken from the same list.
    void countedOnce()
    {
        QFETCH(QStringList, entries);
        const QList<SizedPath> list = ::entries(entries);
        QTEST(tidwick::countedOnce(list), "counted");
        QTEST(bytesCountedOnce(list), "sum");
    }

    // A removal takes every place once: one folder by two paths once, but
    // each hard link of a file, which stays on the disk while one is left.
    void removalGoesByPlace_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<bool>>("taken");
        QTest::newRow("one folder by two paths")
            << QStringList{"/h/C/app|/h/C/app|7", "/h/S/lnk/app|/h/C/app|7"} << QList<bool>{true, false};
        // Each hard link has its own real place, so both are taken despite sharing inode 9. Under
        // the default sameness of countedOnce the same pair counts once.
        QTest::newRow("two hard links") << QStringList{"/h/a/f|/h/a/f|9", "/h/b/f|/h/b/f|9"} << QList<bool>{true, true};
        QTest::newRow("inside a folder taken")
            << QStringList{"/h/S/lnk/app/f|/h/C/app/f|3", "/h/C/app|/h/C/app|7"} << QList<bool>{false, true};
    }
    void removalGoesByPlace()
    {
        QFETCH(QStringList, entries);
        // Passing Sameness::place makes only real places, not identities, decide what is one
        // entry.
        QTEST(tidwick::countedOnce(::entries(entries), Sameness::place), "taken");
    }

    // The places ask "at or below one of these" by sorting, not by walking
    // every folder above a path.
    void placeSetHolds_data()
    {
        // holds is true at or below a place. holdsBelow is true only strictly below one.
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("holds");
        QTest::addColumn<bool>("holdsBelow");
        const QStringList places{"/h/C", "/h/C/x", "/h/D/e", "/h/C x"};
        // A listed place holds itself but is not below itself.
        QTest::newRow("a place itself") << places << "/h/C" << true << false;
        QTest::newRow("below a place") << places << "/h/C/y/z" << true << true;
        // "/h/C/x/q" lies under both "/h/C/x" and "/h/C", so nesting among places must not hide
        // the match.
        QTest::newRow("below a nested place") << places << "/h/C/x/q" << true << true;
        QTest::newRow("a name beside a place") << places << "/h/Cache" << false << false;
        // "/h/C x" is a listed place of its own and sorts among the "/h/C" entries, yet it matches
        // only itself.
        QTest::newRow("a place beside another") << places << "/h/C x" << true << false;
        QTest::newRow("below the place beside") << places << "/h/C x/y" << true << true;
        // "/h/D" is above "/h/D/e", which does not make it held.
        QTest::newRow("above a place") << places << "/h/D" << false << false;
        // Paths that sort after or before every place hit the two ends of a sorted search and must
        // still miss.
        QTest::newRow("after every place") << places << "/z" << false << false;
        QTest::newRow("before every place") << places << "/a" << false << false;
        QTest::newRow("the root holds all") << QStringList{"/h/a", "/"} << "/q/r" << true << true;
        QTest::newRow("nothing") << QStringList{} << "/h" << false << false;
    }
    void placeSetHolds()
    {
        QFETCH(QStringList, places);
        QFETCH(QString, path);
        // The QStringList is copied into a QList<QString> to build the set.
        const PlaceSet set{QList<QString>(places)};
        QTEST(set.holds(path), "holds");
        QTEST(set.holdsBelow(path), "holdsBelow");
    }

    // Two maximal qint64 sizes would overflow when added. The sum is expected to stop at the
    // maximum instead of wrapping.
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
        // The first item holds 50+5 and the second 10+50. "/h/C/app" appears in both but counts
        // once: 50+5+10 = 65.
        QTest::newRow("two items over one folder")
            << QList<CleanupItem>{item({"/h/C/app=50", "/h/C/b=5"}), item({"/h/S/app=10", "/h/C/app=50"})}
            << qint64(65);
        QTest::newRow("an item inside another's part")
            << QList<CleanupItem>{item({"/h/C/app/f=30"}), item({"/h/C/app=50"})} << qint64(50);
        // Items without parts have no path to compare, so their sizes simply add: 70+70 = 140.
        QTest::newRow("sizes without parts add up")
            << QList<CleanupItem>{item({}, 70), item({}, 70)} << qint64(140);
        // The first item's 80 is 30 more than its only part. That 30 counts without a path, and
        // the repeated "/h/C/app" counts once: 50+30 = 80.
        QTest::newRow("a size beyond the parts")
            << QList<CleanupItem>{item({"/h/C/app=50"}, 80), item({"/h/C/app=50"})} << qint64(80);
    }
    void itemsCountTheirPartsOnce()
    {
        QFETCH(QList<CleanupItem>, items);
        QTEST(bytesCountedOnce(items), "sum");
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include supplies the
// meta-object for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDistinctPaths)
#include "tst_distinctpaths.moc"
