/*
 * Tests how Xcode build leftovers become cleanup items: project folders under DerivedData and
 * .xcarchive bundles under Archives. Pure helpers are checked against tables of edge rows: display
 * names, the item builder and the used-time text. The two scanners are then run over a FixtureHome
 * whose files carry chosen sizes and dates. The disk tests compare byte counts with
 * FixtureHome::allocated, so sizes are what the files occupy on disk rather than the lengths
 * written. Item ids carry a "dd:" or "arc:" prefix before the full path, and the order of each
 * returned list is part of what is checked.
 */
#include "platform/RemovalTarget.h"
#include "scan/DeveloperItems.h"
#include "scan/XcodeBuilds.h"
#include "support/FixtureHome.h"
#include "support/ItemQueries.h"

#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;
using tidwick::testing::itemIds;

namespace {

// Both roots are relative to the fixture's home and become full paths through homePath.
const QString derivedData = QStringLiteral("Library/Developer/Xcode/DerivedData");
const QString archives = QStringLiteral("Library/Developer/Xcode/Archives");

// Steps back whole days with QDateTime::addDays, so the clock time of now is kept.
QDateTime daysBefore(const QDateTime &now, int days)
{
    return now.addDays(-days);
}

} // namespace

class TestXcodeBuilds : public QObject
{
    Q_OBJECT
private slots:
    // The rows pin where a hash suffix is cut. Only the text after the last dash counts, and it is
    // dropped when it has 20 or more characters: 20 and 28 are cut, 19 and 3 are kept. ModuleCache
    // gets its own wording, while any other ".noindex" folder just loses that ending.
    void derivedDataName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("module cache") << "ModuleCache.noindex" << "Module cache";
        QTest::newRow("other noindex") << "SymbolCache.noindex" << "SymbolCache";
        QTest::newRow("project with hash") << "Weather-abcdefghijklmnopqrstuvwxyzab" << "Weather";
        QTest::newRow("dash and 20 characters is the cut")
            << "My-App-abcdefghijklmnopqrst" << "My-App";
        QTest::newRow("dash and 19 characters stays whole")
            << "My-App-abcdefghijklmnopqrs" << "My-App-abcdefghijklmnopqrs";
        QTest::newRow("short suffix stays whole") << "Tool-abc" << "Tool-abc";
        QTest::newRow("no dash") << "Playground" << "Playground";
        // The long run sits before the last dash, and only the two characters after it are
        // measured, so nothing is cut.
        QTest::newRow("a long part before the last dash does not count")
            << "a-bcdefghijklmnopqrstuvwxyz-12" << "a-bcdefghijklmnopqrstuvwxyz-12";
    }

    void derivedDataName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(derivedDataDisplayName(folder), name);
    }

    // The size floor is one decimal megabyte: 999,999 bytes gives no item and 1,000,000 gives one.
    // A newest file under 86,400 seconds old, or dated in the future, marks the folder for review
    // as "Built today". At exactly 86,400 seconds it reads "Used yesterday" and counts as
    // regenerable.
    void derivedDataItem_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("secondsAgo");  // -1: no date
        QTest::addColumn<bool>("offered");
        QTest::addColumn<Safety>("safety");
        QTest::addColumn<QString>("lastUsed");
        QTest::newRow("just too small") << qint64(999'999) << qint64(5 * 86'400) << false
                                        << Safety::regenerates << QString();
        QTest::newRow("exactly a megabyte") << qint64(1'000'000) << qint64(5 * 86'400) << true
                                            << Safety::regenerates << "Used 5 days ago";
        QTest::newRow("86399 s is built today") << qint64(2'000'000) << qint64(86'399) << true
                                                << Safety::review << "Built today";
        QTest::newRow("86400 s is not") << qint64(2'000'000) << qint64(86'400) << true
                                        << Safety::regenerates << "Used yesterday";
        QTest::newRow("future counts as today") << qint64(2'000'000) << qint64(-3600) << true
                                                << Safety::review << "Built today";
        // With no newest date the item is still offered as regenerable but shows no used text.
        QTest::newRow("no date") << qint64(2'000'000) << qint64(-1) << true
                                 << Safety::regenerates << QString();
    }

    void derivedDataItem()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, secondsAgo);
        QFETCH(bool, offered);
        QFETCH(Safety, safety);
        QFETCH(QString, lastUsed);
        // A fixed UTC moment keeps the day arithmetic independent of the machine's clock and time
        // zone.
        const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
        const QString home = QStringLiteral("/Users/ann");
        const QString path = home + QStringLiteral("/Library/Developer/Xcode/DerivedData/"
                                                   "Weather-abcdefghijklmnopqrstuvwxyzab");
        Measurement measured{bytes, std::nullopt};
        // Only a real age sets newest; the -1 row leaves it empty to exercise the no-date path.
        if (secondsAgo != -1)
            measured.newest = now.addSecs(-secondsAgo);
        const auto item = makeDerivedDataItem(path, measured, home, now);
        QCOMPARE(item.has_value(), offered);
        // Rows under the size floor end here, since there is no item to inspect.
        if (!item)
            return;
        QCOMPARE(item->id, QStringLiteral("dd:") + path);
        QCOMPARE(item->name, QStringLiteral("Weather"));
        QCOMPARE(item->bytes, bytes);
        QCOMPARE(item->safety, safety);
        QCOMPARE(item->lastUsed, lastUsed);
        // The location shows the home prefix as "~", while revealURL and the trash action keep the
        // full path.
        QCOMPARE(item->location, QStringLiteral(
                                     "~/Library/Developer/Xcode/DerivedData/"
                                     "Weather-abcdefghijklmnopqrstuvwxyzab"));
        QVERIFY(item->explanation.isEmpty());
        QCOMPARE(item->revealURL, std::optional(path));
        // The trash action holds a single part covering the whole folder with the measured byte
        // count.
        QCOMPARE(item->action, CleanupAction::trash({CleanupPart{path, bytes}}));
    }

    // Negative days put the date in the future, which the text clamps to today; 20 days reads as 2
    // weeks and 8 days as last week.
    void usedTextClampsToNow_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << 0 << "Used today";
        QTest::newRow("in the future") << -10 << "Used today";
        QTest::newRow("weeks") << 20 << "Used 2 weeks ago";
        QTest::newRow("last week") << 8 << "Used last week";
    }

    void usedTextClampsToNow()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
        QCOMPARE(usedText(now.addDays(-daysAgo), now), text);
        // No date gives an empty string rather than any fallback phrase.
        QCOMPARE(usedText(std::nullopt, now), QString());
    }

    // Four project folders are written. Small falls under the one-megabyte floor, and the
    // dot-named folder is left out despite its 5,000,000 bytes, so only Big and
    // ModuleCache.noindex come back.
    void scanDerivedDataOnDisk()
    {
        FixtureHome fx;
        const QString root = fx.homePath(derivedData);
        const QString big = fx.writeFile(root + QStringLiteral("/Big-abcdefghijklmnopqrstuvwxyzab/Build/a.o"),
                                         3'000'000, daysBefore(fx.now(), 3));
        // Written ten minutes back, so this folder counts as built today and is marked for review.
        const QString fresh = fx.writeFile(root + QStringLiteral("/ModuleCache.noindex/m.pcm"),
                                           1'500'000, fx.now().addSecs(-600));
        fx.writeFile(root + QStringLiteral("/Small-abcdefghijklmnopqrstuvwxyzab/x"), 10'000);
        fx.writeFile(root + QStringLiteral("/.hidden-abcdefghijklmnopqrstuvwxyz/x"), 5'000'000);

        const QList<CleanupItem> items = scanDerivedData(fx.environment());
        const QString prefix = QStringLiteral("dd:") + root;
        QCOMPARE(itemIds(items),
                 (QStringList{prefix + QStringLiteral("/Big-abcdefghijklmnopqrstuvwxyzab"),
                              prefix + QStringLiteral("/ModuleCache.noindex")}));
        QCOMPARE(items.at(0).bytes, FixtureHome::allocated(big));
        QCOMPARE(items.at(0).name, QStringLiteral("Big"));
        QCOMPARE(items.at(0).lastUsed, QStringLiteral("Used 3 days ago"));
        QCOMPARE(items.at(1).bytes, FixtureHome::allocated(fresh));
        QCOMPARE(items.at(1).name, QStringLiteral("Module cache"));
        QCOMPARE(items.at(1).safety, Safety::review);
    }

    // With neither root present, both scanners return an empty list rather than failing.
    void missingFoldersGiveNothing()
    {
        FixtureHome fx;
        QVERIFY(scanDerivedData(fx.environment()).isEmpty());
        QVERIFY(scanArchives(fx.environment()).isEmpty());
    }

    void derivedDataMovedAndLinkedBack()
    {
        // DerivedData is a named place: a link to it is followed; a project
        // folder inside that is itself a link is not.
        FixtureHome fx;
        const QString x = fx.writeFile(fx.homePath(QStringLiteral("elsewhere/Proj-abcdefghijklmnopqrstuvwxyzab/x")),
                                       2'000'000);
        fx.writeFile(fx.homePath(QStringLiteral("other/Linked-abcdefghijklmnopqrstuvwxyzab/y")), 2'000'000);
        fx.makeSymlink(fx.homePath(QStringLiteral("elsewhere/Linked-abcdefghijklmnopqrstuvwxyzab")),
                       fx.homePath(QStringLiteral("other/Linked-abcdefghijklmnopqrstuvwxyzab")));
        // DerivedData itself becomes a link to the elsewhere folder, whose Linked entry is in turn
        // a link into other.
        fx.makeSymlink(fx.homePath(derivedData), fx.homePath(QStringLiteral("elsewhere")));
        const QList<CleanupItem> items = scanDerivedData(fx.environment());
        // Only Proj survives; the linked project folder is not followed even though its target
        // holds 2,000,000 bytes.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0).name, QStringLiteral("Proj"));
        QCOMPARE(items.at(0).bytes, FixtureHome::allocated(x));
        // The reveal path is spelled through the DerivedData link, not through the folder it
        // points to.
        QCOMPARE(items.at(0).revealURL,
                 std::optional(fx.homePath(derivedData) + QStringLiteral("/Proj-abcdefghijklmnopqrstuvwxyzab")));
    }

    // The Info.plist values arrive as a map. A version is added only when the short version string
    // exists, with the build in parentheses after it; a build alone adds nothing. Without a string
    // Name, the archive's file name minus ".xcarchive" stands in, and the version still follows it
    // when present.
    void archiveName_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("name");
        const QVariantMap app{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.1")},
                              {QStringLiteral("CFBundleVersion"), QStringLiteral("417")}};
        QTest::newRow("name, version and build")
            << QVariantMap{{QStringLiteral("Name"), QStringLiteral("Weather")},
                           {QStringLiteral("ApplicationProperties"), app}}
            << "Weather 2.1 (417)";
        QTest::newRow("version without build")
            << QVariantMap{{QStringLiteral("Name"), QStringLiteral("Weather")},
                           {QStringLiteral("ApplicationProperties"),
                            QVariantMap{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.1")}}}}
            << "Weather 2.1";
        QTest::newRow("build without version shows neither")
            << QVariantMap{{QStringLiteral("Name"), QStringLiteral("Weather")},
                           {QStringLiteral("ApplicationProperties"),
                            QVariantMap{{QStringLiteral("CFBundleVersion"), QStringLiteral("417")}}}}
            << "Weather";
        QTest::newRow("no plist") << QVariantMap() << "Weather 6-3-24, 10.15";
        QTest::newRow("name not a string")
            << QVariantMap{{QStringLiteral("Name"), 42}, {QStringLiteral("ApplicationProperties"), app}}
            << "Weather 6-3-24, 10.15 2.1 (417)";
        // Properties that are not a dictionary are ignored, leaving just the name.
        QTest::newRow("properties not a dictionary")
            << QVariantMap{{QStringLiteral("Name"), QStringLiteral("Weather")},
                           {QStringLiteral("ApplicationProperties"), QStringLiteral("2.1")}}
            << "Weather";
    }

    void archiveName()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, name);
        // The date folder in the path plays no part in the name; only the last component does.
        const QString path = QStringLiteral("/a/2024-06-03/Weather 6-3-24, 10.15.xcarchive");
        QCOMPARE(archiveDisplayName(info, path), name);
    }

    // Of the bundles written, three come back: one with a full plist, one with no plist and one
    // whose plist cannot be read. The zip, the upper-case extension, the dot-named bundle, the
    // empty bundle and the bundle outside a date folder are all left out.
    void scanArchivesOnDisk()
    {
        FixtureHome fx;
        const QString root = fx.homePath(archives);
        const QString dated = root + QStringLiteral("/2026-05-01/Weather 01-05-2026, 09.30.xcarchive");
        fx.writePlist(dated + QStringLiteral("/Info.plist"),
                      {{QStringLiteral("Name"), QStringLiteral("Weather")},
                       {QStringLiteral("CreationDate"), daysBefore(fx.now(), 45)},
                       {QStringLiteral("ApplicationProperties"),
                        QVariantMap{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("3.0")},
                                    {QStringLiteral("CFBundleVersion"), QStringLiteral("12")}}}},
                      true);
        fx.writeFile(dated + QStringLiteral("/Products/Applications/Weather.app/Weather"), 400'000);
        const QString bare = root + QStringLiteral("/2026-06-01/Notes.xcarchive");
        fx.writeFile(bare + QStringLiteral("/Products/app"), 900'000);
        // An unreadable plist does not drop the archive; its name falls back to the file name
        // "Broken".
        fx.writeText(root + QStringLiteral("/2026-06-01/Broken.xcarchive/Info.plist"), "not a plist");
        fx.writeFile(root + QStringLiteral("/2026-06-01/Notes.zip"), 800'000);
        fx.writeFile(root + QStringLiteral("/2026-06-01/Upper.XCARCHIVE/x"), 800'000);
        fx.writeFile(root + QStringLiteral("/2026-06-01/.Hidden.xcarchive/x"), 800'000);
        fx.makeFolder(root + QStringLiteral("/2026-06-02/Empty.xcarchive"));
        fx.writeFile(root + QStringLiteral("/Loose.xcarchive/x"), 800'000);  // not in a date folder

        const QList<CleanupItem> items = scanArchives(fx.environment());
        const QString broken = root + QStringLiteral("/2026-06-01/Broken.xcarchive");
        QCOMPARE(itemIds(items), (QStringList{QStringLiteral("arc:") + bare, QStringLiteral("arc:") + dated,
                                          QStringLiteral("arc:") + broken}));
        const CleanupItem &notes = items.at(0);
        QCOMPARE(notes.name, QStringLiteral("Notes"));
        QCOMPARE(notes.lastUsed, QString());
        QCOMPARE(notes.safety, Safety::review);
        QCOMPARE(notes.bytes, FixtureHome::allocated(bare + QStringLiteral("/Products/app")));
        // For archives the trash part also carries identityAt(bare), which the DerivedData part
        // checked above does not.
        QCOMPARE(notes.action, CleanupAction::trash({CleanupPart{bare, notes.bytes, identityAt(bare)}}));
        const CleanupItem &weather = items.at(1);
        QCOMPARE(weather.name, QStringLiteral("Weather 3.0 (12)"));
        // The plist's CreationDate, 45 days back, drives the "Made 1 month ago" text.
        QCOMPARE(weather.lastUsed, QStringLiteral("Made 1 month ago"));
        QCOMPARE(weather.location, QStringLiteral("~/") + archives
                                       + QStringLiteral("/2026-05-01/Weather 01-05-2026, 09.30.xcarchive"));
        QCOMPARE(items.at(2).name, QStringLiteral("Broken"));
    }
};

QTEST_GUILESS_MAIN(TestXcodeBuilds)
#include "tst_xcodebuilds.moc"
