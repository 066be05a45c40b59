/*
 * Checks scanBackups over the device backup folder of a fixture home. Each visible, non-empty
 * entry in that folder becomes one review item. The item's name and explanation come from the
 * entry's Info.plist when it parses, and from fixed fallbacks when it does not. The tests build
 * folders and plists with FixtureHome, then run the scanner with a fixed locale. They compare the
 * item's fields, its size as allocated bytes, and its single removal part.
 */
#include "platform/PropertyList.h"
#include "platform/RemovalTarget.h"
#include "scan/BackupsScanner.h"
#include "support/FixtureHome.h"
#include "support/ItemQueries.h"

#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Shared last sentence of every backup explanation. Rows state only the part that depends on the
// plist and append this.
const QString tail = QStringLiteral(
    ". If that device now backs up to iCloud, or you no longer have it, this is likely safe to remove.");

// The name may carry a subpath, as in "small/Manifest.db", so the same helper also places files
// inside a backup.
QString backupFolder(const FixtureHome &fx, const QString &name)
{
    return fx.homePath(QStringLiteral("Library/Application Support/MobileSync/Backup/") + name);
}

// Pinned so that month names and age phrases in names and explanations do not depend on the
// machine's locale.
const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);

} // namespace

class TestBackupsScanner : public QObject
{
    Q_OBJECT
private slots:
    // The everything row has both Device Name and Display Name and expects the device one, so
    // Device Name wins. With no usable name the item reads "An iPhone". The product name fills the
    // explanation, and "a device" is used without one. A date adds a clause to both texts.
    void namedFromInfoPlist_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("explanation");
        // The row expects this time to read as "from yesterday", which ties the data to the
        // fixture home's clock.
        const QDateTime yesterday(QDate(2026, 6, 14), QTime(12, 0), Qt::UTC);
        QTest::newRow("everything")
            << QVariantMap{{"Device Name", "Anna\u2019s iPhone"}, {"Display Name", "Phone"},
                           {"Product Name", "iPhone 15"}, {"Last Backup Date", yesterday}}
            << "Anna\u2019s iPhone, backed up June 14, 2026"
            << "A full copy of an iPhone 15, from yesterday" + tail;
        QTest::newRow("display name") << QVariantMap{{"Display Name", "Kid\u2019s iPad"}, {"Product Name", "iPad Air"}}
                                      << "Kid\u2019s iPad" << "A full copy of an iPad Air" + tail;
        // Worked case: 400 days before the fixture date, the explanation says "1 year ago" while
        // the name keeps the absolute date.
        QTest::newRow("no names") << QVariantMap{{"Last Backup Date", yesterday.addDays(-400)}}
                                  << "An iPhone, backed up May 10, 2025"
                                  << "A full copy of a device, from 1 year ago" + tail;
        // An integer name, a list product and a string date are each ignored rather than
        // converted. The row therefore expects the bare fallbacks with no date clause.
        QTest::newRow("values of the wrong type")
            << QVariantMap{{"Device Name", 7}, {"Product Name", QVariantList{}}, {"Last Backup Date", "yesterday"}}
            << "An iPhone" << "A full copy of a device" + tail;
        QTest::newRow("article is always an") << QVariantMap{{"Product Name", "Galaxy Tab"}} << "An iPhone"
                                              << "A full copy of an Galaxy Tab" + tail;
    }
    // Builds one backup holding a 2,000,000-byte data file in a subfolder plus its plist. The id
    // is "backup:" followed by the folder name. The location shows the path with "~" for the home.
    void namedFromInfoPlist()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, name);
        QFETCH(QString, explanation);
        FixtureHome fx;
        const QString folder = backupFolder(fx, QStringLiteral("00008110-001A2B3C4D5E"));
        const QString data = fx.writeFile(folder + QStringLiteral("/ab/abcdef"), 2'000'000);
        const QString plist = fx.writePlist(folder + QStringLiteral("/Info.plist"), info, true);

        const QList<CleanupItem> items = scanBackups(fx.environment(), {}, usEnglish);
        QCOMPARE(items.size(), 1);
        const CleanupItem &item = items.first();
        QCOMPARE(item.name, name);
        QCOMPARE(item.explanation, explanation);
        QCOMPARE(item.id, QStringLiteral("backup:00008110-001A2B3C4D5E"));
        // The size counts the Info.plist as well as the data, so it matches what removing the
        // folder frees.
        QCOMPARE(item.bytes, FixtureHome::allocated(data) + FixtureHome::allocated(plist));
        QCOMPARE(item.location, QStringLiteral("~/Library/Application Support/MobileSync/Backup/00008110-001A2B3C4D5E"));
        QCOMPARE(item.revealURL, folder);
        QCOMPARE(item.safety, Safety::review);
        // The whole backup folder is one part, carrying its size and the identity of the folder as
        // it stands.
        QCOMPARE(item.action.parts, (QList<CleanupPart>{{folder, item.bytes, identityAt(folder)}}));
    }

    // Truncated binary and XML, an unclosed tag, and bytes that only start like a binary plist;
    // none of these may stop the backup from being listed.
    void damagedInfoPlist_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QVariantMap info{{QStringLiteral("Device Name"), QStringLiteral("Anna")}};
        QTest::newRow("truncated binary") << toBinaryPropertyList(info).chopped(6);
        QTest::newRow("truncated xml") << toXmlPropertyList(info).left(80);
        QTest::newRow("malformed") << QByteArray("<plist><dict><key>Device Name</key><string>Anna</dict>");
        QTest::newRow("binary junk") << QByteArray("bplist00\xff\xff\xff\xff\x00\x01", 14);
    }
    // Each damaged plist must still yield exactly one item, with the fallback name and the
    // explanation without a date clause.
    void damagedInfoPlist()
    {
        QFETCH(QByteArray, content);
        FixtureHome fx;
        const QString folder = backupFolder(fx, QStringLiteral("abc"));
        fx.writeFile(folder + QStringLiteral("/Manifest.db"), 50'000);
        fx.writeText(folder + QStringLiteral("/Info.plist"), content);
        const QList<CleanupItem> items = scanBackups(fx.environment(), {}, usEnglish);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().name, QStringLiteral("An iPhone"));
        QCOMPARE(items.first().explanation, QStringLiteral("A full copy of a device") + tail);
    }

    // Besides two backup folders, the loose file is offered as its own item. The empty folder, the
    // hidden folder and the link are not offered. The link points at Documents, which gets
    // 2,000,000 bytes, so following it would show up in the figures.
    void everyEntryButEmptyOnesAndHiddenOnes()
    {
        FixtureHome fx;
        // With no backup folder at all, the scan returns nothing. Only the default arguments are
        // used here.
        QVERIFY(scanBackups(fx.environment()).isEmpty());
        const QString small = fx.writeFile(backupFolder(fx, QStringLiteral("small/Manifest.db")), 30'000);
        const QString large = fx.writeFile(backupFolder(fx, QStringLiteral("large/Manifest.db")), 900'000);
        const QString loose = fx.writeFile(backupFolder(fx, QStringLiteral("stray.bin")), 10'000);
        fx.makeFolder(backupFolder(fx, QStringLiteral("empty")));
        fx.writeFile(backupFolder(fx, QStringLiteral(".hidden/Manifest.db")), 90'000);
        fx.makeSymlink(backupFolder(fx, QStringLiteral("linked")), fx.homePath(QStringLiteral("Documents")));
        fx.writeFile(fx.homePath(QStringLiteral("Documents/big")), 2'000'000);

        const QList<CleanupItem> items = scanBackups(fx.environment(), {}, usEnglish);
        // Size order and name order agree for these three entries, so this list does not tell
        // which order the scanner uses.
        QCOMPARE(itemIds(items), (QStringList{QStringLiteral("backup:large"), QStringLiteral("backup:small"),
                                   QStringLiteral("backup:stray.bin")}));
        QCOMPARE(items.at(0).bytes, FixtureHome::allocated(large));
        QCOMPARE(items.at(1).bytes, FixtureHome::allocated(small));
        QCOMPARE(items.at(2).bytes, FixtureHome::allocated(loose));
    }
};

QTEST_GUILESS_MAIN(TestBackupsScanner)
#include "tst_backupsscanner.moc"
