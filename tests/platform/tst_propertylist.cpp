/*
 * Tests the property-list reader and writers. Small helpers assemble binary property lists byte by
 * byte, and nested XML or binary arrays, so each test can feed parsePropertyList, or a file read
 * by readPropertyListDictionary, exactly the input it needs. That input covers well-formed values
 * in both forms; damaged, cyclic, exponentially shared or too deeply nested input; NUL characters;
 * dates at the edges of their range; and paths that are not plain files. Refusals are checked as
 * an absent result.
 */
#include "platform/PropertyList.h"
#include "support/FixtureHome.h"

#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

using namespace tidwick;
using tidwick::testing::FixtureHome;

namespace {

// Writes the low size bytes of value, most significant first, dropping any higher bytes; e.g.
// bigEndian(0x0102, 4) runs shifts 24, 16, 8, 0 and yields 00 00 01 02.
QByteArray bigEndian(quint64 value, int size)
{
    QByteArray bytes;
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
    return bytes;
}

// Objects of a binary property list with 4-byte references (counts below 15).
QByteArray ref(int index)
{
    return bigEndian(quint64(index), 4);
}
QByteArray ascii(const QByteArray &text)
{
    // The length goes into the low four bits of the marker byte, beside the object kind in the
    // high four.
    return char(0x50 | text.size()) + text;
}
QByteArray utf16(const QByteArray &bigEndianUnits)
{
    // The count is in UTF-16 units, half the byte count, so the bytes passed must already be
    // big-endian pairs.
    return char(0x60 | (bigEndianUnits.size() / 2)) + bigEndianUnits;
}
QByteArray array(const QList<int> &refs)
{
    QByteArray object(1, char(0xA0 | refs.size()));
    for (int index : refs)
        object += ref(index);
    return object;
}
// Writes every key reference first and then every value reference, so the i-th key pairs with the
// i-th value; {{1, 3}, {2, 3}} maps objects 1 and 2 to object 3.
QByteArray dict(const QList<std::pair<int, int>> &entries)
{
    QByteArray object(1, char(0xD0 | entries.size()));
    for (const auto &entry : entries)
        object += ref(entry.first);
    for (const auto &entry : entries)
        object += ref(entry.second);
    return object;
}
QByteArray date(double seconds)
{
    quint64 bits = 0;
    // Copies the double's bit pattern into an integer so it can be written big-endian as the eight
    // bytes after the date marker.
    std::memcpy(&bits, &seconds, sizeof bits);
    return char(0x33) + bigEndian(bits, 8);
}

// The whole file: object 0 is the root.
QByteArray binaryPlist(const QList<QByteArray> &objects)
{
    QByteArray data("bplist00");
    QList<qsizetype> offsets;
    for (const QByteArray &object : objects) {
        // Each object's offset is taken before it is appended; the offset table after the objects
        // lists them, 4 bytes each, in object order.
        offsets.append(data.size());
        data += object;
    }
    const qsizetype table = data.size();
    for (qsizetype offset : offsets)
        data += bigEndian(quint64(offset), 4);
    // The 32-byte trailer: six zero bytes, offset size 4 and reference size 4, then the object
    // count, root object index 0 and the offset table's start, each in 8 bytes.
    data += QByteArray(6, '\0') + char(4) + char(4);
    data += bigEndian(quint64(objects.size()), 8) + bigEndian(0, 8) + bigEndian(quint64(table), 8);
    return data;
}

// `levels` arrays, each the only item of the one before, around `innermost`.
QByteArray nestedXml(int levels, const QByteArray &innermost = {})
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(levels)
           + innermost + QByteArray("</array>").repeated(levels) + "</plist>";
}
QByteArray nestedBinary(int levels)
{
    QList<QByteArray> objects;
    // Object i refers to object i + 1 and the last is empty, so nestedBinary(3) is three arrays
    // deep; a levels of 0 still yields one empty array.
    for (int i = 0; i + 1 < levels; ++i)
        objects.append(array({i + 1}));
    objects.append(array({}));
    return binaryPlist(objects);
}

// How many arrays are nested, each the first item of the one before.
int depthOf(QVariant value)
{
    // Counts an empty innermost array as a level and stops there; a value that is not a list gives
    // 0.
    int depth = 0;
    while (value.typeId() == QMetaType::QVariantList) {
        ++depth;
        const QVariantList list = value.toList();
        if (list.isEmpty())
            break;
        value = list.first();
    }
    return depth;
}

const QByteArray xmlHead = "<?xml version=\"1.0\"?><plist version=\"1.0\">";

} // namespace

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
        // The same values are written once as XML and once as binary, and both reads must give the
        // same answers.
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

        // The explicit size keeps the NUL byte; from the literal alone the array would be empty.
        const QByteArray nul("\0", 1);
        QTest::newRow("xml string holding NUL")
            << xmlHead + "<dict><key>a</key><string>x" + nul + "y</string></dict></plist>";
        QTest::newRow("xml key holding NUL")
            << xmlHead + "<dict><key>a" + nul + "b</key><string>x</string></dict></plist>";
        QTest::newRow("xml reference to NUL")
            << xmlHead + "<dict><key>a&#x0;b</key><string>x</string></dict></plist>";
        QTest::newRow("binary string holding NUL")
            << binaryPlist({dict({{1, 2}}), ascii("a"), ascii("x" + nul + "y")});
        QTest::newRow("binary key holding NUL")
            << binaryPlist({dict({{1, 2}}), ascii("a" + nul + "b"), ascii("x")});
        QTest::newRow("binary UTF-16 string holding NUL")
            << binaryPlist({dict({{1, 2}}), ascii("a"), utf16(QByteArray("\0x\0\0", 4))});
        QTest::newRow("xml nested 250,000 deep") << nestedXml(250'000);
        QTest::newRow("binary nested 100,000 deep") << nestedBinary(100'000);
        // Objects referring to each other, or to themselves, must be refused rather than followed.
        QTest::newRow("binary cycle") << binaryPlist({array({1}), array({0})});
        QTest::newRow("binary object holding itself") << binaryPlist({array({0})});
        // Each array holds the next one twice: 2^40 nodes once expanded.
        QList<QByteArray> doubling;
        for (int i = 0; i < 40; ++i)
            doubling.append(array({i + 1, i + 1}));
        doubling.append(ascii("leaf"));
        QTest::newRow("binary shared objects expanding without bound") << binaryPlist(doubling);
        QTest::newRow("xml markup hidden in a comment")
            << xmlHead + "<!--><array><array>--><array/></plist>";
        QTest::newRow("xml quoted '>' in a tag") << xmlHead + "<array a=\">\"></array></plist>";
    }
    void badInputReadsAsAbsent()
    {
        QFETCH(QByteArray, content);
        FixtureHome fx;
        const QString path = fx.writeText(fx.homePath(QStringLiteral("Info.plist")), content);
        // Each row is written to a real file and must come back as absent, not as a partial
        // dictionary.
        QVERIFY(!readPropertyListDictionary(path));
    }

    void nestingUpToTheLimit_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("depth");  // arrays read; 0 when refused
        const int limit = propertyListDepthLimit;
        // Counting the innermost item as a level, limit + 1 levels are read and limit + 2 refused.
        // An empty array and a scalar leaf count alike: the value rows put limit arrays around a
        // string and limit + 1 around true.
        QTest::newRow("xml at the limit") << nestedXml(limit + 1) << limit + 1;
        QTest::newRow("xml one over") << nestedXml(limit + 2) << 0;
        QTest::newRow("xml value at the limit") << nestedXml(limit, "<string>x</string>") << limit;
        QTest::newRow("xml value one over") << nestedXml(limit + 1, "<true/>") << 0;
        QTest::newRow("binary at the limit") << nestedBinary(limit + 1) << limit + 1;
        QTest::newRow("binary one over") << nestedBinary(limit + 2) << 0;
    }
    void nestingUpToTheLimit()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, depth);
        const auto value = parsePropertyList(content);
        // A refused input has no value at all, which the depth column marks with 0.
        QCOMPARE(value.has_value(), depth > 0);
        if (value)
            QCOMPARE(depthOf(*value), depth);
    }

    void sharedObjectsAndMarkupReadNormally()
    {
        // One string object for two values, as writers share equal strings.
        const auto shared = parsePropertyList(binaryPlist({dict({{1, 3}, {2, 3}}), ascii("a"), ascii("b"),
                                                           utf16(QByteArray("\0h\0i", 4))}));
        QVERIFY(shared);
        QCOMPARE(shared->toMap(), (QVariantMap{{QStringLiteral("a"), QStringLiteral("hi")},
                                               {QStringLiteral("b"), QStringLiteral("hi")}}));
        // A declaration, a DOCTYPE, a comment and decimal and hex character references must not
        // disturb the read; &#x41;&#66; becomes AB, and an empty array element stays an empty
        // list.
        const auto annotated = parsePropertyList(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<!-- written by hand -->\n"
            "<plist version=\"1.0\"><dict><key>a&amp;b</key><string>&#x41;&#66;</string>"
            "<key>empty</key><array/></dict></plist>");
        QVERIFY(annotated);
        QCOMPARE(annotated->toMap(), (QVariantMap{{QStringLiteral("a&b"), QStringLiteral("AB")},
                                                  {QStringLiteral("empty"), QVariantList{}}}));
    }

    void datesBeyond32BitSeconds_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QDateTime>("date");  // invalid: reads as absent
        // Each row puts a Name string after the date, so an unreadable date must leave the rest of
        // the dictionary readable.
        const auto xml = [](const char *text) {
            return xmlHead + "<dict><key>When</key><date>" + text + "</date><key>Name</key>"
                   "<string>n</string></dict></plist>";
        };
        const auto binary = [](double seconds) {
            return binaryPlist({dict({{1, 2}, {3, 4}}), ascii("When"), date(seconds), ascii("Name"),
                                ascii("n")});
        };
        const QDateTime in2100(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("xml 2100") << xml("2100-01-01T00:00:00Z") << in2100;
        QTest::newRow("xml 1970") << xml("1970-01-01T00:00:00Z")
                                  << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("xml 1950") << xml("1950-06-01T00:00:00Z") << QDateTime();
        // Binary dates are seconds from the format's reference moment; -0.5 lands half a second
        // before it, keeping the fraction.
        QTest::newRow("binary 2100") << binary(3'124'137'600.0) << in2100;
        QTest::newRow("binary before 2001 with a fraction")
            << binary(-0.5) << QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 500), Qt::UTC);
        // The invalid rows mark the readable range: one second before what the 1970 row reads is
        // absent, as are the row past the top of the range, 1e300 and NaN.
        QTest::newRow("binary 1969") << binary(-978'307'201.0) << QDateTime();
        QTest::newRow("binary year 10000") << binary(252'423'993'600.0) << QDateTime();
        QTest::newRow("binary 1e300") << binary(1e300) << QDateTime();
        QTest::newRow("binary not a number") << binary(std::numeric_limits<double>::quiet_NaN())
                                             << QDateTime();
    }
    void datesBeyond32BitSeconds()
    {
        QFETCH(QByteArray, content);
        QFETCH(QDateTime, date);
        const auto value = parsePropertyList(content);
        QVERIFY(value);
        const QVariantMap map = value->toMap();
        QCOMPARE(stringValue(map, QStringLiteral("Name")), QStringLiteral("n"));
        QCOMPARE(dateValue(map, QStringLiteral("When")),
                 date.isValid() ? std::optional(date) : std::nullopt);
    }

    void writesDatesBeyond32BitSeconds()
    {
        // The XML form keeps whole seconds only.
        for (const QDateTime &date : {QDateTime(QDate(2100, 1, 1), QTime(12, 0, 0, 250), Qt::UTC),
                                      QDateTime(QDate(1971, 2, 3), QTime(4, 5, 6), Qt::UTC),
                                      QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)}) {
            const QVariantMap values{{QStringLiteral("When"), date}};
            QCOMPARE(parsePropertyList(toBinaryPropertyList(values))->toMap(), values);
            // Drops the milliseconds, e.g. 12:00:00.250 becomes 12:00:00, matching what the XML
            // form keeps.
            const QDateTime whole = date.addMSecs(-date.time().msec());
            QCOMPARE(dateValue(parsePropertyList(toXmlPropertyList(values))->toMap(), QStringLiteral("When")),
                     whole);
        }
    }

    void refusesWhatIsNotAPlainFile()
    {
        FixtureHome fx;
        const QString real = fx.writePlist(fx.homePath(QStringLiteral("real.plist")), {{QStringLiteral("a"), 1}});
        QVERIFY(readPropertyListDictionary(real));
        // A symbolic link to a readable file is refused, as are a FIFO and a missing path.
        QVERIFY(!readPropertyListDictionary(fx.makeSymlink(fx.homePath(QStringLiteral("link.plist")), real)));
        QVERIFY(!readPropertyListDictionary(fx.makeFifo(fx.homePath(QStringLiteral("fifo.plist")))));
        QVERIFY(!readPropertyListDictionary(fx.homePath(QStringLiteral("missing.plist"))));
        QVERIFY(!readPropertyList(real, 10));  // over the cap

        const QString array = fx.writeText(fx.homePath(QStringLiteral("array.plist")),
                                           toXmlPropertyList(QVariantList{1, 2}));
        QVERIFY(readPropertyList(array));
        // readPropertyList accepts an array root, while readPropertyListDictionary refuses it.
        QVERIFY(!readPropertyListDictionary(array));
    }
};

QTEST_GUILESS_MAIN(TestPropertyList)
#include "tst_propertylist.moc"
