/*
 * Tests the leftover scan, which groups the data a removed application left under the home Library
 * into one CleanupItem per bundle identifier. The helpers that recognise identifier-like names,
 * derive a display name and phrase the last-changed sentence are checked directly. The other slots
 * build a FixtureHome, write files into Library folders, and call scanLeftovers with a set of
 * installed identifiers and a full-disk-access flag. An application counts as installed when it is
 * in that set, when the environment's locator points at it, or when a real lookup of application
 * folders finds it, and in any of these cases its leftovers vanish. Results are mostly compared by
 * item id through itemIds.
 */
#include "platform/ApplicationLocator.h"
#include "scan/InstalledApps.h"
#include "scan/LeftoversScanner.h"
#include "support/FixtureHome.h"
#include "support/ItemQueries.h"

#include <QDir>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Builds the path of relative under the fixture's home Library folder; every leftover in these
// tests is written through it.
QString library(const FixtureHome &fx, const QString &relative)
{
    return fx.homePath(QStringLiteral("Library/") + relative);
}

} // namespace

class TestLeftoversScanner : public QObject
{
    Q_OBJECT
private slots:
    // An identifier-like name needs at least three non-empty dot-separated pieces made of letters,
    // digits, dashes or underscores, with letters from any script allowed. A blank or a plus sign
    // rejects the name.
    void bundleIDLike_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("like");
        QTest::newRow("three pieces") << "com.example.app" << true;
        QTest::newRow("dash and underscore") << "org.some-vendor.tool_2" << true;
        QTest::newRow("letters of any script") << "jp.例え.アプリ" << true;
        QTest::newRow("one word") << "Google" << false;
        QTest::newRow("two pieces") << "com.example" << false;
        QTest::newRow("empty piece") << "com..example.app" << false;
        QTest::newRow("trailing dot") << "com.example.app." << false;
        QTest::newRow("blank") << "com.example.app beta" << false;
        QTest::newRow("plus sign") << "com.example.c++" << false;
    }
    void bundleIDLike()
    {
        QFETCH(QString, name);
        QFETCH(bool, like);
        QCOMPARE(isBundleIDLike(name), like);
    }

    // The name comes from the last piece that is not filler, with its first letter capitalised and
    // the rest kept. Filler matches only whole pieces, in any case. When every candidate piece is
    // filler, the last piece is used, and empty pieces are dropped first.
    void appNames_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("name");
        QTest::newRow("filler last piece") << "us.zoom.xos" << "Zoom";
        QTest::newRow("client") << "com.spotify.client" << "Spotify";
        QTest::newRow("case kept") << "com.microsoft.VSCode" << "VSCode";
        QTest::newRow("whole pieces only") << "com.tinyspeck.slackmacgap" << "Slackmacgap";
        QTest::newRow("filler in any case") << "com.example.Tool.MacOS" << "Tool";
        QTest::newRow("all filler") << "com.mac.desktop" << "Desktop";
        QTest::newRow("one piece") << "tool" << "Tool";
        QTest::newRow("empty pieces dropped") << ".com..notes." << "Notes";
    }
    void appNames()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, name);
        QCOMPARE(appNameFromBundleID(identifier), name);
    }

    // Data in four places with the same identifier merges into a single item with review safety.
    // Its bytes are the sum of every file's allocated size.
    void oneItemPerRemovedApplication()
    {
        FixtureHome fx;
        const QString support = fx.writeFile(library(fx, QStringLiteral("Application Support/com.example.Tool/db")),
                                             4'000'000, fx.now().addDays(-3));
        const QString prefs = fx.writeFile(library(fx, QStringLiteral("Preferences/com.example.Tool.plist")), 2000,
                                           fx.now().addDays(-1));
        const QString caches = fx.writeFile(library(fx, QStringLiteral("Caches/com.example.Tool/c")), 9000,
                                            fx.now().addDays(-20));
        const QString shipIt = fx.writeFile(library(fx, QStringLiteral("Caches/com.example.Tool.ShipIt/u")), 9000,
                                            fx.now().addDays(-20));

        const QList<CleanupItem> items = scanLeftovers(fx.environment(), {}, false);
        QCOMPARE(items.size(), 1);
        const CleanupItem &item = items.first();
        QCOMPARE(item.id, QStringLiteral("leftover:com.example.Tool"));
        QCOMPARE(item.name, QStringLiteral("Tool (app was removed)"));
        QCOMPARE(item.safety, Safety::review);
        // Parts come in the order of the places searched.
        const QStringList expected{library(fx, QStringLiteral("Application Support/com.example.Tool")),
                                   library(fx, QStringLiteral("Caches/com.example.Tool")),
                                   library(fx, QStringLiteral("Caches/com.example.Tool.ShipIt")), prefs};
        // The preferences part is the plist file itself while the others are folders, and the
        // ShipIt cache folder counts as the same application's.
        QCOMPARE(partPaths(item), expected);
        QCOMPARE(item.bytes, FixtureHome::allocated(support) + FixtureHome::allocated(prefs)
                                 + FixtureHome::allocated(caches) + FixtureHome::allocated(shipIt));
        // The location shows the first part with home abbreviated, plus a count of the other
        // parts, three here.
        QCOMPARE(item.location, QStringLiteral("~/Library/Application Support/com.example.Tool \u00B7 +3 more"));
        QCOMPARE(item.revealURL, expected.first());
        // The sentence uses the newest change among the parts. The preference file changed one day
        // ago, so it reads yesterday rather than three or twenty days.
        QCOMPARE(item.explanation,
                 QStringLiteral("Settings and data left behind by Tool (com.example.Tool), which is no longer "
                                "installed. Last changed yesterday. If you might reinstall it someday, you may "
                                "want to keep these."));
    }

    void explanationSaysWhenItLastChanged()
    {
        FixtureHome fx;
        fx.writeFile(library(fx, QStringLiteral("Application Support/us.zoom.xos/data")), 1'200'000,
                     fx.now().addDays(-100));
        const QList<CleanupItem> items = scanLeftovers(fx.environment(), {}, false);
        QCOMPARE(items.size(), 1);
        // A single part gets no count suffix.
        QCOMPARE(items.first().location, QStringLiteral("~/Library/Application Support/us.zoom.xos"));
        // A change 100 days old reads as 3 months ago, and the display name drops the filler last
        // piece of the identifier.
        QCOMPARE(items.first().explanation,
                 QStringLiteral("Settings and data left behind by Zoom (us.zoom.xos), which is no longer installed. "
                                "Last changed 3 months ago. If you might reinstall it someday, you may want to keep "
                                "these."));
    }

    void theMillionByteFloor()
    {
        FixtureHome fx;
        // Sizes straddle the floor once allocated.
        const QString below = fx.writeFile(library(fx, QStringLiteral("Application Support/com.example.Small/a")),
                                           990'000);
        const QString above = fx.writeFile(library(fx, QStringLiteral("Application Support/com.example.Big/a")),
                                           1'000'000);
        QVERIFY(FixtureHome::allocated(below) < 1'000'000);
        QVERIFY(FixtureHome::allocated(above) >= 1'000'000);
        // Only Big is reported, because the 990,000-byte file stays under the 1,000,000 floor once
        // allocated.
        QCOMPARE(itemIds(scanLeftovers(fx.environment(), {}, false)), QStringList{QStringLiteral("leftover:com.example.Big")});

        // Small pieces in several places add up.
        fx.writeFile(library(fx, QStringLiteral("Caches/com.example.Small/b")), 20'000);
        // The extra 20,000 bytes in Caches lift Small's total across the floor, so the floor
        // applies to an item's sum over all places.
        QCOMPARE(itemIds(scanLeftovers(fx.environment(), {}, false)).size(), 2);
    }

    // Each row writes 1,500,000 bytes, above the floor, so only the name or the place keeps it
    // out. The rows cover suffixed names outside their own places, system identifiers in any case,
    // this application's identifier, plain words, skip-listed and browser caches, hidden names,
    // and containers without full disk access.
    void namesThatAreNotLeftovers_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("property list in a plain place") << "Application Support/com.example.Tool.plist.backup";
        QTest::newRow("lock file of a preference") << "Preferences/com.example.Tool.plist.lockfile";
        QTest::newRow("ShipIt in a plain place") << "Application Support/com.example.Tool.ShipIt";
        QTest::newRow("cookies in a plain place") << "WebKit/com.example.Tool.binarycookies";
        QTest::newRow("system") << "Application Support/com.apple.sharedfilelist";
        QTest::newRow("system in capitals") << "Caches/COM.APPLE.Photos";
        QTest::newRow("this application") << "Application Support/app.tidwick.Tidwick";
        QTest::newRow("not identifier-like") << "Caches/Google";
        QTest::newRow("Homebrew") << "Caches/Homebrew";
        QTest::newRow("skip list") << "Caches/org.swift.swiftpm";
        QTest::newRow("browser cache") << "Caches/com.vivaldi.Vivaldi";
        QTest::newRow("hidden") << "Application Support/.com.example.Tool";
        QTest::newRow("containers without access") << "Containers/com.example.Tool";
    }
    void namesThatAreNotLeftovers()
    {
        QFETCH(QString, relative);
        FixtureHome fx;
        fx.writeFile(library(fx, relative + QStringLiteral("/data")), 1'500'000);
        QVERIFY(scanLeftovers(fx.environment(), {}, false).isEmpty());
    }

    // Containers are searched only when the last argument grants full disk access.
    void containersNeedFullDiskAccess()
    {
        FixtureHome fx;
        fx.writeFile(library(fx, QStringLiteral("Containers/com.example.Tool/Data/x")), 1'500'000);
        QVERIFY(scanLeftovers(fx.environment(), {}, false).isEmpty());
        QCOMPARE(itemIds(scanLeftovers(fx.environment(), {}, true)), QStringList{QStringLiteral("leftover:com.example.Tool")});
    }

    // An installed identifier suppresses every leftover that shares its first two pieces, compared
    // without case. A vendor that differs by one letter, or a one-piece identifier, suppresses
    // nothing.
    void installedVendorsAreNeverReported_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("reported");
        const QString tool = QStringLiteral("leftover:com.example.Tool");
        const QString other = QStringLiteral("leftover:org.other.Thing");
        QTest::newRow("nothing installed") << QStringList{} << QStringList{tool, other};
        QTest::newRow("same identifier") << QStringList{"com.example.Tool"} << QStringList{other};
        QTest::newRow("same vendor") << QStringList{"com.example.Other"} << QStringList{other};
        QTest::newRow("vendor in another case") << QStringList{"COM.Example.x"} << QStringList{other};
        QTest::newRow("different vendor") << QStringList{"com.examples.Tool"} << QStringList{tool, other};
        QTest::newRow("one-piece identifier") << QStringList{"com"} << QStringList{tool, other};
    }
    void installedVendorsAreNeverReported()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, reported);
        FixtureHome fx;
        fx.writeFile(library(fx, QStringLiteral("Application Support/com.example.Tool/x")), 3'000'000);
        fx.writeFile(library(fx, QStringLiteral("Application Support/org.other.Thing/x")), 2'000'000);
        QCOMPARE(itemIds(scanLeftovers(fx.environment(), QSet<QString>(installed.begin(), installed.end()), false)),
                 reported);
    }

    // A locator entry hides a leftover only when an application sits at its path. Tool's entry
    // points at a real bundle and is hidden; Thing's points at a bundle never created and is still
    // reported.
    void applicationInstalledElsewhere()
    {
        FixtureHome fx;
        fx.writeFile(library(fx, QStringLiteral("Application Support/com.example.Tool/x")), 3'000'000);
        fx.writeFile(library(fx, QStringLiteral("Application Support/org.other.Thing/x")), 2'000'000);
        const QString app = fx.makeApp(fx.root() + QStringLiteral("/opt"), QStringLiteral("Tool"),
                                       QStringLiteral("com.example.Tool"));
        Environment env = fx.environment();
        auto locator = std::make_shared<FakeApplicationLocator>();
        locator->add(QStringLiteral("com.example.Tool"), app);
        locator->add(QStringLiteral("org.other.Thing"), fx.root() + QStringLiteral("/opt/Gone.app"));
        env.applicationLocator = locator;
        QCOMPARE(itemIds(scanLeftovers(env, {}, false)), QStringList{QStringLiteral("leftover:org.other.Thing")});

        // The real lookup sees an application in a plain folder of /Applications.
        FixtureHome real;
        real.writeFile(library(real, QStringLiteral("Application Support/com.example.Tool/x")), 3'000'000);
        QCOMPARE(scanLeftovers(real.environment(), {}, false).size(), 1);
        real.makeApp(real.rootPath(QStringLiteral("Applications/Tools")), QStringLiteral("Tool"),
                     QStringLiteral("com.example.Tool"));
        // Placing an app with Tool's identifier in a subfolder of the root Applications folder
        // makes the leftover disappear.
        QVERIFY(scanLeftovers(real.environment(), {}, false).isEmpty());
    }

    // With ~/Applications moved and linked back, an application in it is
    // installed, and its data is no leftover.
    void applicationInALinkedApplicationsFolder()
    {
        // Applications under home is replaced by a symlink to another folder that holds the app,
        // so both installedAppIdentifiers and the locator must follow the link.
        FixtureHome fx;
        fx.writeFile(library(fx, QStringLiteral("Application Support/com.figma.Desktop/x")), 3'000'000);
        const QString elsewhere = fx.makeFolder(fx.homePath(QStringLiteral("Other disk/Apps")));
        fx.makeApp(elsewhere, QStringLiteral("Figma"), QStringLiteral("com.figma.Desktop"));
        QVERIFY(QDir(fx.homePath(QStringLiteral("Applications"))).removeRecursively());
        fx.makeSymlink(fx.homePath(QStringLiteral("Applications")), elsewhere);
        const Environment env = fx.environment();
        QVERIFY(scanLeftovers(env, installedAppIdentifiers(env).bundleIDs, false).isEmpty());
        QVERIFY(scanLeftovers(env, {}, false).isEmpty());  // the locator finds it too
    }

    // Items sort by size, largest first, and equal sizes keep the order in which their places were
    // searched.
    void largestFirstAndEqualSizesInFoundOrder()
    {
        FixtureHome fx;
        fx.writeFile(library(fx, QStringLiteral("Application Support/com.example.Middle/x")), 2'000'000);
        fx.writeFile(library(fx, QStringLiteral("Application Support/com.example.Large/x")), 5'000'000);
        fx.writeFile(library(fx, QStringLiteral("Logs/com.example.Second/x")), 1'500'000);
        fx.writeFile(library(fx, QStringLiteral("Caches/com.example.First/x")), 1'500'000);
        const QStringList found = itemIds(scanLeftovers(fx.environment(), {}, false));
        QCOMPARE(found.mid(0, 2), (QStringList{QStringLiteral("leftover:com.example.Large"),
                                               QStringLiteral("leftover:com.example.Middle")}));
        // Caches is searched before Logs.
        QCOMPARE(found.mid(2), (QStringList{QStringLiteral("leftover:com.example.First"),
                                            QStringLiteral("leftover:com.example.Second")}));
    }

    // A token stopped before the scan starts gives an empty list, even though a 3,000,000-byte
    // leftover exists.
    void cancelledScanStopsMeasuring()
    {
        FixtureHome fx;
        fx.writeFile(library(fx, QStringLiteral("Application Support/com.example.Tool/x")), 3'000'000);
        std::stop_source source;
        source.request_stop();
        QVERIFY(scanLeftovers(fx.environment(), {}, false, source.get_token()).isEmpty());
    }

    // The sentence begins with a space so it can be appended to an explanation. One day before now
    // reads as yesterday, and now itself as today.
    void lastChangedSentence()
    {
        const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
        QCOMPARE(lastChangedText(now.addDays(-1), now), QStringLiteral(" Last changed yesterday."));
        QCOMPARE(lastChangedText(now, now), QStringLiteral(" Last changed today."));
    }
};

QTEST_GUILESS_MAIN(TestLeftoversScanner)
#include "tst_leftoversscanner.moc"
