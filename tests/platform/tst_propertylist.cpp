#include "platform/PropertyList.h"
#include "support/FixtureHome.h"

#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;

class TestPropertyList : public QObject
{
    Q_OBJECT
private slots:
    void readsXmlAndBinaryAlike()
    {
        FixtureHome fx;
        const QDateTime date(QDate(2025, 4, 1), QTime(10, 30), Qt::UTC);
        const QVariantMap values{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.app")},
                                 {QStringLiteral("Count"), 42},
                                 {QStringLiteral("Ratio"), 0.5},
                                 {QStringLiteral("Flag"), true},
                                 {QStringLiteral("When"), date},
                                 {QStringLiteral("List"), QVariantList{QStringLiteral("a"), 1}}};
        for (bool binary : {false, true}) {
            const QString path = fx.writePlist(fx.homePath(binary ? QStringLiteral("b.plist") : QStringLiteral("x.plist")), values, binary);
            const auto map = readPropertyListDictionary(path);
            QVERIFY(map);
            QCOMPARE(stringValue(*map, QStringLiteral("CFBundleIdentifier")), QStringLiteral("com.example.app"));
            QCOMPARE(map->value(QStringLiteral("Count")).toLongLong(), 42);
            QCOMPARE(map->value(QStringLiteral("Ratio")).toDouble(), 0.5);
            QCOMPARE(map->value(QStringLiteral("Flag")).toBool(), true);
            QCOMPARE(dateValue(*map, QStringLiteral("When")), date);
            QCOMPARE(map->value(QStringLiteral("List")).toList().size(), 2);
            // Wrong types read as absent, not as converted values.
            QVERIFY(!stringValue(*map, QStringLiteral("Count")));
            QVERIFY(!dateValue(*map, QStringLiteral("CFBundleIdentifier")));
        }
    }

    void badInputReadsAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02garbage");
        QTest::newRow("truncated xml")
            << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><str");
        QTest::newRow("truncated binary") << QByteArray("bplist00\xd1\x01\x02", 11);
        QTest::newRow("json") << QByteArray("{\"a\": 1}");
    }
    void badInputReadsAsAbsent()
    {
        QFETCH(QByteArray, content);
        FixtureHome fx;
        const QString path = fx.writeText(fx.homePath(QStringLiteral("Info.plist")), content);
        QVERIFY(!readPropertyListDictionary(path));
    }

    void refusesWhatIsNotAPlainFile()
    {
        FixtureHome fx;
        const QString real = fx.writePlist(fx.homePath(QStringLiteral("real.plist")), {{QStringLiteral("a"), 1}});
        QVERIFY(readPropertyListDictionary(real));
        QVERIFY(!readPropertyListDictionary(fx.makeSymlink(fx.homePath(QStringLiteral("link.plist")), real)));
        QVERIFY(!readPropertyListDictionary(fx.makeFifo(fx.homePath(QStringLiteral("fifo.plist")))));
        QVERIFY(!readPropertyListDictionary(fx.homePath(QStringLiteral("missing.plist"))));
        QVERIFY(!readPropertyList(real, 10));  // over the cap

        const QString array = fx.writeText(fx.homePath(QStringLiteral("array.plist")),
                                           toXmlPropertyList(QVariantList{1, 2}));
        QVERIFY(readPropertyList(array));
        QVERIFY(!readPropertyListDictionary(array));
    }
};

QTEST_GUILESS_MAIN(TestPropertyList)
#include "tst_propertylist.moc"
