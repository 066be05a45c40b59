/*
 * Checks TrashMap, a sorted map from original paths to Trash paths. A TrashMap can be built from a
 * QMap or a Builder, and written to a byte form of length-prefixed pairs. The strict reader,
 * fromBytes, refuses disorder, duplicates and truncation. The journal reader, fromUnorderedBytes,
 * takes pairs in any order, lets the last write win and drops a partial tail. Copies share storage
 * until one changes, and a deferred map answers its count and flag without reading, then runs its
 * reader once for every copy.
 */
#include "model/TrashMap.h"

#include <QTest>
#include <QtEndian>
#include <atomic>
#include <thread>
#include <vector>

using namespace tidwick;

namespace {

using Pairs = QMap<QString, QString>;

// One pair in the stored form, `length` standing in for the key's own.
QByteArray record(const QByteArray &key, const QByteArray &value, qint64 keyLength = -1)
{
    // Each field is a 4-byte little-endian length then its bytes, so record("/a", "/t/a") is 4 + 2
    // + 4 + 4 = 14 bytes.
    QByteArray bytes;
    char length[4];
    // A non-negative keyLength replaces the key's real length, e.g. 1,000,000 for a two-byte key,
    // so the length runs past the end.
    qToLittleEndian<quint32>(quint32(keyLength < 0 ? key.size() : keyLength), length);
    bytes.append(length, 4).append(key);
    qToLittleEndian<quint32>(quint32(value.size()), length);
    bytes.append(length, 4).append(value);
    return bytes;
}

} // namespace

class TestTrashMap : public QObject
{
    Q_OBJECT
private slots:
    void readsLikeTheMapItWasMadeFrom()
    {
        // Keys are given out of order and include accented characters and one outside the Basic
        // Multilingual Plane, so sorting and the byte round trip both meet multi-unit characters.
        const Pairs pairs{{"/Users/ann/b", "/t/files/b"},
                          {"/Users/ann/a", "/t/files/a"},
                          {"/Users/ann/\u00e9t\u00e9", "/t/files/\u00e9t\u00e9"},
                          {"/Users/ann/\U0001F600", "/t/files/x"}};
        const TrashMap map(pairs);
        QCOMPARE(map.size(), 4);
        QCOMPARE(map.toMap(), pairs);
        // Keys come back sorted, so the "a" path is first even though it was given second.
        QCOMPARE(map.keys().first(), QStringLiteral("/Users/ann/a"));
        QCOMPARE(map.first(), QStringLiteral("/t/files/a"));
        for (auto it = pairs.begin(); it != pairs.end(); ++it) {
            QCOMPARE(map.value(it.key()), it.value());
            QVERIFY(map.contains(it.key()));
        }
        QVERIFY(!map.contains(QStringLiteral("/Users/ann")));
        QCOMPARE(map.value(QStringLiteral("/nowhere"), QStringLiteral("none")), QStringLiteral("none"));
        QVERIFY(map.hasTrashPaths());
        QCOMPARE(TrashMap::fromBytes(map.bytes().toByteArray()), std::optional<TrashMap>(map));
        QVERIFY(map == pairs);
        // Comparing with a QMap needs every pair to match; a subset is unequal.
        QVERIFY(!(map == Pairs{{"/Users/ann/a", "/t/files/a"}}));
    }

    // A path holding NUL is kept exactly: it must be refused where it is
    // used, never cut short here.
    void keepsEveryCharacter()
    {
        const QString withNul = QStringLiteral("/Users/ann/a") + QChar(0) + QStringLiteral("/../../etc");
        const TrashMap map{{withNul, QStringLiteral("/t/files/a")}, {QStringLiteral("/Users/ann/a"), QString()}};
        QCOMPARE(map.value(withNul), QStringLiteral("/t/files/a"));
        // A key whose Trash path is empty still counts as present: value returns the empty string,
        // not the default.
        QCOMPARE(map.value(QStringLiteral("/Users/ann/a"), QStringLiteral("absent")), QString());
        QCOMPARE(TrashMap::fromBytes(map.bytes().toByteArray())->toMap(), map.toMap());
    }

    void clearedTrashPathsAreNoTrashPaths()
    {
        // hasTrashPaths holds only when some value is non-empty; all-empty values and an empty map
        // both report none.
        QVERIFY(!TrashMap({{QStringLiteral("/a"), QString()}, {QStringLiteral("/b"), QString()}}).hasTrashPaths());
        QVERIFY(!TrashMap().hasTrashPaths());
        QVERIFY(TrashMap({{QStringLiteral("/a"), QString()}, {QStringLiteral("/b"), QStringLiteral("/t")}})
                    .hasTrashPaths());
    }

    void malformedBytesReadAsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reads");
        QTest::newRow("nothing") << QByteArray() << true;
        QTest::newRow("two pairs in order") << record("/a", "/t/a") + record("/b", "/t/b") << true;
        QTest::newRow("out of order") << record("/b", "/t/b") + record("/a", "/t/a") << false;
        QTest::newRow("a key twice") << record("/a", "/t/a") + record("/a", "/t/b") << false;
        // A claimed key length of 1,000,000 runs past the 14 bytes there are.
        QTest::newRow("length past the end") << record("/a", "/t/a", 1'000'000) << false;
        // Two bytes cut the key's 4-byte length itself short.
        QTest::newRow("length cut short") << record("/a", "/t/a").left(2) << false;
        // Six bytes keep the key length and key but lose the whole value.
        QTest::newRow("value missing") << record("/a", "/t/a").left(6) << false;
        // Any byte after the last complete pair makes the whole input unreadable.
        QTest::newRow("trailing byte") << record("/a", "/t/a") + '\0' << false;
    }
    void malformedBytesReadAsNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reads);
        QCOMPARE(TrashMap::fromBytes(bytes).has_value(), reads);
    }

    // A journal appends moves as they come and may stop mid-pair; a path
    // written again (a retry under another name) went where it says last.
    void journalBytesReadInAnyOrder()
    {
        // The "/b" record is cut to 9 bytes, its 6-byte key part plus 3 of the value's length, so
        // it is dropped; "/c" appears twice and keeps "/t/c2".
        const QByteArray bytes = record("/c", "/t/c") + record("/a", "/t/a") + record("/c", "/t/c2")
                                 + record("/b", "/t/b").left(9);
        QCOMPARE(TrashMap::fromUnorderedBytes(bytes).toMap(), (Pairs{{"/a", "/t/a"}, {"/c", "/t/c2"}}));
    }

    void changesLeaveCopiesAlone()
    {
        TrashMap map{{QStringLiteral("/a"), QStringLiteral("/t/a")}, {QStringLiteral("/b"), QStringLiteral("/t/b")}};
        const TrashMap copy = map;
        // A copy shares storage until one side changes; after the inserts and remove below it no
        // longer does.
        QVERIFY(copy.isSharedWith(map));
        map.insert(QStringLiteral("/a"), QStringLiteral("/t/a2"));
        map.insert(QStringLiteral("/0"), QStringLiteral("/t/0"));
        map.remove(QStringLiteral("/b"));
        QCOMPARE(map.toMap(), (Pairs{{"/0", "/t/0"}, {"/a", "/t/a2"}}));
        QCOMPARE(copy.toMap(), (Pairs{{"/a", "/t/a"}, {"/b", "/t/b"}}));
        QVERIFY(!copy.isSharedWith(map));
        map.clear();
        QVERIFY(map.isEmpty());

        // The Builder accepts appends in any order and sorts when finished.
        TrashMap::Builder builder;
        builder.append("/z", "/t/z");
        builder.append("/y", "/t/y");  // out of order: sorted once
        QCOMPARE(builder.finish().keys(), (QStringList{"/y", "/z"}));
    }

    // Pairs left on disk until asked for: what is known before costs no
    // read, the read happens once whichever thread asks, and pairs that
    // can't be read, or not as many as promised, read as none.
    void deferredPairsAreReadOnceWhenNeeded_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("promised");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("read as promised") << true << 2 << false;
        QTest::newRow("fewer than promised") << true << 3 << true;
        QTest::newRow("not readable") << false << 2 << true;
    }
    void deferredPairsAreReadOnceWhenNeeded()
    {
        QFETCH(bool, readable);
        QFETCH(int, promised);
        QFETCH(bool, damaged);
        const TrashMap stored{{QStringLiteral("/a"), QStringLiteral("/t/a")}, {QStringLiteral("/b"), QString()}};
        std::atomic<int> reads = 0;
        // The count 2 or 3 and the flag true are what count, isEmpty and hasTrashPaths report
        // before the reader runs, and reads stays 0 through those calls.
        const TrashMap map = TrashMap::deferred(promised, true, [&]() -> std::optional<TrashMap> {
            ++reads;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // so the threads meet inside
            return readable ? std::optional(stored) : std::nullopt;
        });
        QVERIFY(!map.isRead());
        QCOMPARE(map.count(), promised);
        QVERIFY(!map.isEmpty());
        QVERIFY(map.hasTrashPaths());
        const TrashMap copy = map;
        QVERIFY(copy.isSharedWith(map));
        QCOMPARE(reads.load(), 0);

        std::vector<std::thread> threads;
        std::vector<qsizetype> sizes(4);
        for (std::size_t i = 0; i < sizes.size(); ++i)
            threads.emplace_back([&, i] { sizes[i] = (i % 2 ? copy : map).size(); });
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(reads.load(), 1);
        QVERIFY(copy.isRead());
        // Damaged when the reader gives nothing, or 2 pairs where 3 were promised; then every size
        // is 0 and the map reads as empty.
        QCOMPARE(map.isDamaged(), damaged);
        for (const qsizetype size : sizes)
            QCOMPARE(size, damaged ? 0 : 2);
        QCOMPARE(map.toMap(), damaged ? Pairs() : stored.toMap());
        QCOMPARE(map.isEmpty(), damaged);
        QCOMPARE(map == stored, !damaged);
        QVERIFY(map.isSharedWith(copy));
        QCOMPARE(map.isSharedWith(stored), !damaged);  // the very pairs the read gave
    }

    // A new entry's Trash paths are cleared from older entries: one still
    // on disk stays there, and is cleared as it is read.
    void trashPathsAreClearedFromPairsNotReadYet()
    {
        const TrashMap stored{{QStringLiteral("/a"), QStringLiteral("/t/a")}, {QStringLiteral("/b"), QStringLiteral("/t/b")}};
        std::atomic<int> reads = 0;
        const TrashMap older = TrashMap::deferred(2, true, [&] {
            ++reads;
            return std::optional(stored);
        });
        // "/t/b" is a Trash path in the new entry, so the older entry's "/b" loses its Trash path.
        const auto taken = std::make_shared<const TrashPathSet>(TrashMap{{QStringLiteral("/new"), QStringLiteral("/t/b")}});
        // Clearing a map still on disk does not read it: reads is 0 until toMap.
        const TrashMap cleared = older.withTrashPathsCleared(taken);
        const auto nothingTaken = std::make_shared<const TrashPathSet>(TrashMap{{QStringLiteral("/new"), QString()}});
        // A new entry with an empty Trash path takes nothing, so the result still shares the older
        // map.
        QVERIFY(older.withTrashPathsCleared(nothingTaken).isSharedWith(older));
        QVERIFY(!cleared.isRead());
        QCOMPARE(cleared.count(), 2);
        QCOMPARE(reads.load(), 0);
        QCOMPARE(cleared.toMap(), (Pairs{{"/a", "/t/a"}, {"/b", QString()}}));
        QCOMPARE(older.toMap(), stored.toMap());
        // One read serves both the older map and its cleared derivative, which still drops "/t/b"
        // from "/b".
        QCOMPARE(reads.load(), 1);

        // Pairs already read are cleared at once, and left shared when nothing is taken.
        QCOMPARE(stored.withTrashPathsCleared(taken).toMap(), cleared.toMap());
        const auto elsewhere = std::make_shared<const TrashPathSet>(TrashMap{{QStringLiteral("/new"), QStringLiteral("/t/c")}});
        // "/t/c" matches no value, so the map is returned unchanged and still shared.
        QVERIFY(stored.withTrashPathsCleared(elsewhere).isSharedWith(stored));
    }
};

QTEST_GUILESS_MAIN(TestTrashMap)
#include "tst_trashmap.moc"
