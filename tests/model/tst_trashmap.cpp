#include "model/TrashMap.h"

#include <QTest>
#include <QtEndian>

using namespace tidwick;

namespace {

using Pairs = QMap<QString, QString>;

// One pair in the stored form, `length` standing in for the key's own.
QByteArray record(const QByteArray &key, const QByteArray &value, qint64 keyLength = -1)
{
    QByteArray bytes;
    char length[4];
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
        const Pairs pairs{{"/Users/ann/b", "/t/files/b"},
                          {"/Users/ann/a", "/t/files/a"},
                          {"/Users/ann/\u00e9t\u00e9", "/t/files/\u00e9t\u00e9"},
                          {"/Users/ann/\U0001F600", "/t/files/x"}};
        const TrashMap map(pairs);
        QCOMPARE(map.size(), 4);
        QCOMPARE(map.toMap(), pairs);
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
        QVERIFY(!(map == Pairs{{"/Users/ann/a", "/t/files/a"}}));
    }

    // A path holding NUL is kept exactly: it must be refused where it is
    // used, never cut short here.
    void keepsEveryCharacter()
    {
        const QString withNul = QStringLiteral("/Users/ann/a") + QChar(0) + QStringLiteral("/../../etc");
        const TrashMap map{{withNul, QStringLiteral("/t/files/a")}, {QStringLiteral("/Users/ann/a"), QString()}};
        QCOMPARE(map.value(withNul), QStringLiteral("/t/files/a"));
        QCOMPARE(map.value(QStringLiteral("/Users/ann/a"), QStringLiteral("absent")), QString());
        QCOMPARE(TrashMap::fromBytes(map.bytes().toByteArray())->toMap(), map.toMap());
    }

    void clearedTrashPathsAreNoTrashPaths()
    {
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
        QTest::newRow("length past the end") << record("/a", "/t/a", 1'000'000) << false;
        QTest::newRow("length cut short") << record("/a", "/t/a").left(2) << false;
        QTest::newRow("value missing") << record("/a", "/t/a").left(6) << false;
        QTest::newRow("trailing byte") << record("/a", "/t/a") + '\0' << false;
    }
    void malformedBytesReadAsNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reads);
        QCOMPARE(TrashMap::fromBytes(bytes).has_value(), reads);
    }

    // A journal appends moves as they come and may stop mid-pair.
    void journalBytesReadInAnyOrder()
    {
        const QByteArray bytes = record("/c", "/t/c") + record("/a", "/t/a") + record("/c", "/t/c2")
                                 + record("/b", "/t/b").left(9);
        QCOMPARE(TrashMap::fromUnorderedBytes(bytes).toMap(), (Pairs{{"/a", "/t/a"}, {"/c", "/t/c"}}));
    }

    void changesLeaveCopiesAlone()
    {
        TrashMap map{{QStringLiteral("/a"), QStringLiteral("/t/a")}, {QStringLiteral("/b"), QStringLiteral("/t/b")}};
        const TrashMap copy = map;
        QVERIFY(copy.isSharedWith(map));
        map.insert(QStringLiteral("/a"), QStringLiteral("/t/a2"));
        map.insert(QStringLiteral("/0"), QStringLiteral("/t/0"));
        map.remove(QStringLiteral("/b"));
        QCOMPARE(map.toMap(), (Pairs{{"/0", "/t/0"}, {"/a", "/t/a2"}}));
        QCOMPARE(copy.toMap(), (Pairs{{"/a", "/t/a"}, {"/b", "/t/b"}}));
        QVERIFY(!copy.isSharedWith(map));
        map.clear();
        QVERIFY(map.isEmpty());

        TrashMap::Builder builder;
        builder.append("/z", "/t/z");
        builder.append("/y", "/t/y");  // out of order: sorted once
        QCOMPARE(builder.finish().keys(), (QStringList{"/y", "/z"}));
    }
};

QTEST_GUILESS_MAIN(TestTrashMap)
#include "tst_trashmap.moc"
