/*
 * Checks scanCrumbs, which returns up to three items in a fixed order: app caches, browser caches
 * and old logs, each a list of removal parts in the fixture home's Library. Bundle ids passed as
 * running remove the matching caches. Hidden entries, skip-list names and empty entries are left
 * out, and links are measured as links. The tests compare part names or paths, sizes taken from
 * allocated bytes, and location strings. They also pin the helpers measuredParts and
 * librarySkipNames.
 */
#include "model/IgnoreList.h"
#include "platform/RemovalTarget.h"
#include "scan/CrumbsScanner.h"
#include "support/DiskFixtures.h"
#include "support/FixtureHome.h"
#include "support/ItemQueries.h"

#include <QDir>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// The name may include subfolders, as with the nested browser cache paths.
QString cache(const FixtureHome &fx, const QString &name)
{
    return fx.homePath(QStringLiteral("Library/Caches/") + name);
}

} // namespace

class TestCrumbsScanner : public QObject
{
    Q_OBJECT
private slots:
    // A running id drops its own folder and, as the editor row shows, the folder named after it
    // with ".ShipIt" appended. It does not drop the ".helper" one. A running helper drops only its
    // own folder.
    void appCacheRules_data()
    {
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<QStringList>("counted");
        // These are counted in every row. They show that a counted cache may be a plain folder
        // name with a space, or a loose file rather than a folder.
        const QStringList always{"Google Drive", "com.example.Notes", "com.example.Editor.helper", "loose.db"};
        QTest::newRow("editor closed") << QStringList{}
                                       << always + QStringList{"com.example.Editor", "com.example.Editor.ShipIt"};
        QTest::newRow("editor running") << QStringList{"com.example.Editor"} << always;
        QTest::newRow("a helper running") << QStringList{"com.example.Editor.helper"}
                                          << QStringList{"Google Drive", "com.example.Notes", "loose.db",
                                                         "com.example.Editor", "com.example.Editor.ShipIt"};
    }
    void appCacheRules()
    {
        QFETCH(QStringList, running);
        QFETCH(QStringList, counted);
        FixtureHome fx;
        // Names made here that never appear in any counted list stand for entries the scanner
        // always leaves out. These include the hidden folder and both app.tidwick ids.
        for (const char *name : {"com.example.Editor", "com.example.Editor.ShipIt", "com.example.Editor.helper",
                                 "com.example.Notes", "Google Drive", "Google", "Homebrew", "com.apple.Safari",
                                 "com.apple.bird", "app.tidwick.Tidwick", "app.tidwick.Tidwick.ShipIt", ".hidden"})
            fx.writeFile(cache(fx, QLatin1String(name)) + QStringLiteral("/data"), 5000);
        fx.writeFile(cache(fx, QStringLiteral("loose.db")), 5000);
        // An empty folder holds nothing to free, so it is never a part.
        fx.makeFolder(cache(fx, QStringLiteral("com.example.Empty")));

        const QList<CleanupItem> items = scanCrumbs(fx.environment(), QSet<QString>(running.begin(), running.end()));
        const CleanupItem *caches = findItem(items, QStringLiteral("caches"));
        QVERIFY(caches);
        counted.sort();
        // Both sides are sorted, so the order of the parts within the item is not under test.
        QCOMPARE(sortedPartNames(caches), counted);
        // Worked count: with the editor closed, 4 always-counted names plus 2 editor folders give
        // "· 6 apps". With the editor running the count is 4, and with the helper running it is 5.
        QCOMPARE(caches->location, QStringLiteral("~/Library/Caches \u00B7 %1 apps").arg(counted.size()));
        QCOMPARE(caches->revealURL, fx.homePath(QStringLiteral("Library/Caches")));
        // The headline size must equal the sum of its parts, so the figure shown is exactly what a
        // sweep would remove.
        QCOMPARE(caches->bytes, caches->action.partsBytes());
        QCOMPARE(caches->safety, Safety::safe);
    }

    // A single part switches the location to the singular "1 app". The caches item carries no
    // last-used text.
    void oneCacheReadsOneApp()
    {
        FixtureHome fx;
        const QString file = fx.writeFile(cache(fx, QStringLiteral("com.example.Notes/a")), 20'000);
        const QList<CleanupItem> items = scanCrumbs(fx.environment(), {});
        QCOMPARE(itemIds(items), QStringList{QStringLiteral("caches")});
        QCOMPARE(items.first().location, QStringLiteral("~/Library/Caches \u00B7 1 app"));
        QCOMPARE(items.first().bytes, FixtureHome::allocated(file));
        QCOMPARE(items.first().lastUsed, QString());
    }

    // An empty folder and a zero-byte file give no caches item. No logs or browser files exist
    // either, so the whole scan is empty.
    void emptyCachesGiveNoItem()
    {
        FixtureHome fx;
        fx.makeFolder(cache(fx, QStringLiteral("com.example.Notes")));
        fx.writeFile(cache(fx, QStringLiteral("com.example.Zero")), 0);
        QVERIFY(scanCrumbs(fx.environment(), {}).isEmpty());
    }

    // Each browser's folders drop out while its bundle id is running. One running id can remove
    // two folders, as the last two paths in the first row belong to one browser.
    void browserCaches_data()
    {
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("all closed") << QStringList{}
                                    << QStringList{"~/Library/Caches/com.apple.Safari", "~/Library/Caches/Google/Chrome",
                                                   "~/Library/Caches/Firefox", "~/Library/Caches/Mozilla/Firefox"};
        QTest::newRow("firefox open") << QStringList{"org.mozilla.firefox"}
                                      << QStringList{"~/Library/Caches/com.apple.Safari",
                                                     "~/Library/Caches/Google/Chrome"};
        QTest::newRow("safari and chrome open") << QStringList{"com.apple.Safari", "com.google.Chrome"}
                                                << QStringList{"~/Library/Caches/Firefox",
                                                               "~/Library/Caches/Mozilla/Firefox"};
    }
    void browserCaches()
    {
        QFETCH(QStringList, running);
        QFETCH(QStringList, parts);
        FixtureHome fx;
        for (const char *folder : {"com.apple.Safari", "Google/Chrome", "Firefox", "Mozilla/Firefox"})
            fx.writeFile(cache(fx, QLatin1String(folder)) + QStringLiteral("/Cache.db"), 8000);
        // A folder beside a browser folder under the same parent is in no item. The test below
        // asserts that no caches item exists, even though this folder holds 8000 bytes.
        fx.writeFile(cache(fx, QStringLiteral("Google/Other/x")), 8000);

        const QList<CleanupItem> items = scanCrumbs(fx.environment(), QSet<QString>(running.begin(), running.end()));
        const CleanupItem *browsers = findItem(items, QStringLiteral("browsers"));
        QVERIFY(browsers);
        // The browser folders are never app caches themselves.
        QVERIFY(!findItem(items, QStringLiteral("caches")));
        // The location joins the part paths with a middle dot, in the order given by the row. The
        // reveal path is the first part with its leading "~" replaced by the home.
        QCOMPARE(browsers->location, parts.join(QStringLiteral(" \u00B7 ")));
        QCOMPARE(browsers->revealURL, fx.home() + parts.first().mid(1));
        QCOMPARE(browsers->action.parts.size(), parts.size());
        QCOMPARE(browsers->name, QStringLiteral("Browser caches"));
    }

    // The cut-off is 30 days before the fixture's now. A file one second older counts, and a file
    // exactly at the cut-off does not, so only files strictly older are taken. Hidden files, files
    // inside a package folder and zero-byte files still count. Old folders are not parts
    // themselves, and neither link is followed or offered.
    void oldLogsAtTheThirtyDayBoundary()
    {
        FixtureHome fx;
        const QDateTime cutOff = fx.now().addDays(-30);
        const QString logs = fx.homePath(QStringLiteral("Library/Logs"));
        const QString old = fx.writeFile(logs + QStringLiteral("/Editor/old.log"), 3000, cutOff.addSecs(-1));
        fx.writeFile(logs + QStringLiteral("/Editor/boundary.log"), 3000, cutOff);
        fx.writeFile(logs + QStringLiteral("/Editor/new.log"), 3000, fx.now().addDays(-2));
        const QString hidden = fx.writeFile(logs + QStringLiteral("/.hidden.log"), 3000, cutOff.addDays(-5));
        const QString inPackage = fx.writeFile(logs + QStringLiteral("/Reports.bundle/Contents/crash.ips"), 3000,
                                               cutOff.addDays(-90));
        const QString empty = fx.writeFile(logs + QStringLiteral("/empty.log"), 0, cutOff.addDays(-90));
        fx.makeSymlink(logs + QStringLiteral("/elsewhere"), fx.homePath(QStringLiteral("Documents")));
        fx.writeFile(fx.homePath(QStringLiteral("Documents/old.txt")), 3000, cutOff.addDays(-90));
        fx.makeSymlink(logs + QStringLiteral("/link.log"), old);
        fx.makeFolder(logs + QStringLiteral("/OldFolder"));
        fx.setModified(logs + QStringLiteral("/OldFolder"), cutOff.addDays(-90));
        fx.setModified(logs + QStringLiteral("/Editor"), cutOff.addDays(-90));

        const QList<CleanupItem> items = scanCrumbs(fx.environment(), {});
        const CleanupItem *item = findItem(items, QStringLiteral("logs"));
        QVERIFY(item);
        QStringList paths;
        for (const CleanupPart &part : item->action.parts) {
            paths.append(part.url);
            // Each part is one file sized by its own allocation, including 0 for the empty log.
            QCOMPARE(part.bytes, FixtureHome::allocated(part.url));
        }
        paths.sort();
        QStringList expected{old, hidden, inPackage, empty};
        expected.sort();
        QCOMPARE(paths, expected);
        QCOMPARE(item->location, QStringLiteral("~/Library/Logs \u00B7 4 files"));
        QCOMPARE(item->revealURL, logs);
    }

    // A name that is not UTF-8 would name another file as a string: a cache
    // folder so named is never a part, so it is not in the caches' size
    // either (the size is what a sweep takes); such a log is never offered.
    void namesThatAreNotUtf8()
    {
        FixtureHome fx;
        const QString caches = fx.homePath(QStringLiteral("Library/Caches"));
        const QString notes = fx.writeFile(cache(fx, QStringLiteral("com.example.Notes/db")), 5000);
        // These names are built byte by byte, which the string-based fixture helpers cannot do.
        // The 3,000,000 bytes under the first raw-named folder must not reach the caches' size.
        QVERIFY(makeRawNamedFolder(caches, "com.example.\xff"));
        QVERIFY(allocateRawNamed(caches, "com.example.\xff/blob", 3'000'000) > 0);
        QVERIFY(makeRawNamedFolder(caches, "com.apple.\xff"));
        allocateRawNamed(caches, "com.apple.\xff/blob", 1'000'000);
        // This folder's name is valid UTF-8 that merely contains the replacement character, so
        // unlike the raw names it is a counted part.
        fx.writeFile(cache(fx, QStringLiteral("com.example.\uFFFD/tiny")), 10);
        const QString logs = fx.homePath(QStringLiteral("Library/Logs"));
        const QString old = fx.writeFile(logs + QStringLiteral("/old.log"), 3000, fx.now().addDays(-90));
        allocateRawNamed(logs, "\xff.log", 3000, fx.now().addDays(-90));
        QVERIFY(makeRawNamedFolder(logs, "\xfe"));
        allocateRawNamed(logs, "\xfe/inner.log", 3000, fx.now().addDays(-90));

        const QList<CleanupItem> items = scanCrumbs(fx.environment(), {});
        const CleanupItem *item = findItem(items, QStringLiteral("caches"));
        QVERIFY(item);
        QCOMPARE(sortedPartNames(item), (QStringList{"com.example.Notes", "com.example.\uFFFD"}));
        QCOMPARE(item->bytes, item->action.partsBytes());
        // The 10,000-byte margin leaves room for the 10-byte file and folder overhead, but not for
        // either raw-named blob.
        QVERIFY(item->bytes < FixtureHome::allocated(notes) + 10'000);
        // Ignoring one cache takes exactly that cache off the figure.
        const auto kept = IgnoreList({cache(fx, QStringLiteral("com.example.Notes"))}).filterItem(*item);
        QVERIFY(kept);
        QCOMPARE(kept->bytes, item->bytes - FixtureHome::allocated(notes));
        const CleanupItem *logItem = findItem(items, QStringLiteral("logs"));
        QVERIFY(logItem);
        // Only the log whose name is valid UTF-8 is offered. The raw-named log and the log inside
        // the raw-named folder are left out.
        QCOMPARE(logItem->action.parts, (QList<CleanupPart>{{old, FixtureHome::allocated(old), identityAt(old)}}));
    }

    // Library folders are named places: moved and linked back, they are
    // still examined; links inside them are still not followed.
    void linkedLibraryFolders()
    {
        FixtureHome fx;
        const QString moved = fx.makeFolder(fx.homePath(QStringLiteral("Other disk")));
        // The real folders are removed so that links to the moved copies can take their place.
        QVERIFY(QDir(fx.homePath(QStringLiteral("Library/Caches"))).removeRecursively());
        QVERIFY(QDir(fx.homePath(QStringLiteral("Library/Logs"))).removeRecursively());
        const QString notes = fx.writeFile(moved + QStringLiteral("/Caches/com.example.Notes/db"), 5000);
        // A link inside the moved caches points at Documents, which later gets 900,000 bytes.
        fx.makeSymlink(moved + QStringLiteral("/Caches/com.example.Linked"), fx.homePath(QStringLiteral("Documents")));
        const QString log = fx.writeFile(moved + QStringLiteral("/Logs/old.log"), 3000, fx.now().addDays(-90));
        fx.makeSymlink(fx.homePath(QStringLiteral("Library/Caches")), moved + QStringLiteral("/Caches"));
        fx.makeSymlink(fx.homePath(QStringLiteral("Library/Logs")), moved + QStringLiteral("/Logs"));
        fx.writeFile(fx.homePath(QStringLiteral("Documents/big")), 900'000);

        const QList<CleanupItem> items = scanCrumbs(fx.environment(), {});
        const CleanupItem *caches = findItem(items, QStringLiteral("caches"));
        QVERIFY(caches);
        // The link inside measures as a link: nothing of Documents counts.
        const QString notesFolder = fx.homePath(QStringLiteral("Library/Caches/com.example.Notes"));
        // The part keeps the path through Library/Caches, not the moved location. Its size is that
        // of the notes file alone.
        QCOMPARE(caches->action.parts.first(),
                 (CleanupPart{notesFolder, FixtureHome::allocated(notes), identityAt(notesFolder)}));
        // Staying under 900,000 shows that the Documents file reached through the inner link is
        // not counted.
        QVERIFY(caches->bytes < 900'000);
        const CleanupItem *logs = findItem(items, QStringLiteral("logs"));
        QVERIFY(logs);
        // The log part uses the linked path, yet its bytes and identity equal those of the real
        // file the path leads to.
        QCOMPARE(logs->action.parts,
                 (QList<CleanupPart>{{fx.homePath(QStringLiteral("Library/Logs/old.log")), FixtureHome::allocated(log),
                                      identityAt(log)}}));
    }

    // A browser's cache linked to a folder elsewhere is the link alone: what
    // is measured is what a sweep takes, and it never takes what the link
    // points to.
    void linkedBrowserCache_data()
    {
        QTest::addColumn<QString>("target");  // below the fixture's root
        QTest::newRow("a folder in the home") << "Users/ann/Projects";
        QTest::newRow("a folder outside the home") << "Elsewhere/cache";
        QTest::newRow("the home itself") << "Users/ann";
        QTest::newRow("the folder above the home") << "Users";
        QTest::newRow("a folder that holds the link") << "Users/ann/Library/Caches/Google";
        QTest::newRow("a file in the home") << "Users/ann/Documents/cache-file";
    }
    // Whatever the link points at, whether the home, a folder above it, a folder holding the link,
    // or a file, the item has one part. That part is the link itself, sized by the link's own
    // allocation and never by its target's.
    void linkedBrowserCache()
    {
        QFETCH(QString, target);
        FixtureHome fx;
        const QString folder = fx.rootPath(target);
        // The row's target is a file only when its path ends in "file". Otherwise the target is a
        // folder filled with three 300,000-byte files, one of them hidden.
        if (target.endsWith(QLatin1String("file"))) {
            fx.writeFile(folder, 400'000);
        } else {
            for (const char *name : {".hidden", "Default/blob", "index"})
                fx.writeFile(folder + QLatin1Char('/') + QLatin1String(name), 300'000);
        }
        const QString link = makeBulkySymlink(cache(fx, QStringLiteral("Google/Chrome")), folder);
        // A link with a non-zero allocation keeps this test from passing merely because both sizes
        // are zero.
        QVERIFY(FixtureHome::allocated(link) > 0);

        const QList<CleanupItem> items = scanCrumbs(fx.environment(), {});
        const CleanupItem *item = findItem(items, QStringLiteral("browsers"));
        QVERIFY(item);
        QCOMPARE(item->location, QStringLiteral("~/Library/Caches/Google/Chrome"));
        QCOMPARE(item->revealURL, link);
        QCOMPARE(item->action.parts, (QList<CleanupPart>{{link, FixtureHome::allocated(link), identityAt(link)}}));
        QCOMPARE(item->bytes, FixtureHome::allocated(link));
    }

    // The order is fixed rather than by size: the 300,000-byte browser cache still follows the
    // 100-byte app cache. A log 40 days old is enough to make the logs item appear.
    void itemsComeInTheirFixedOrder()
    {
        FixtureHome fx;
        fx.writeFile(fx.homePath(QStringLiteral("Library/Logs/a.log")), 3000, fx.now().addDays(-40));
        fx.writeFile(cache(fx, QStringLiteral("Firefox/x")), 300'000);
        fx.writeFile(cache(fx, QStringLiteral("com.example.Notes/a")), 100);
        QCOMPARE(itemIds(scanCrumbs(fx.environment(), {})),
                 (QStringList{QStringLiteral("caches"), QStringLiteral("browsers"), QStringLiteral("logs")}));
    }

    // A zero-byte path and a missing path both give no part, so only "a" remains. A token already
    // stopped gives no parts even for a valid path.
    void measuredPartsStopWhenCancelled()
    {
        FixtureHome fx;
        const QString a = fx.writeFile(fx.homePath(QStringLiteral("a")), 100);
        const QString zero = fx.writeFile(fx.homePath(QStringLiteral("zero")), 0);
        const QString missing = fx.homePath(QStringLiteral("missing"));
        QCOMPARE(measuredParts({a, zero, missing}), (QList<CleanupPart>{{a, FixtureHome::allocated(a), identityAt(a)}}));
        std::stop_source source;
        source.request_stop();
        QVERIFY(measuredParts({a}, source.get_token()).isEmpty());
    }

    // Pins the skip list to exactly 31 names, so adding or removing one fails here. The lowercase
    // "google" is absent, so the list holds exact spellings.
    void skipListIsExact()
    {
        QCOMPARE(librarySkipNames().size(), 31);
        QVERIFY(librarySkipNames().contains(QStringLiteral("com.vivaldi.Vivaldi")));
        QVERIFY(!librarySkipNames().contains(QStringLiteral("google")));
    }
};

QTEST_GUILESS_MAIN(TestCrumbsScanner)
#include "tst_crumbsscanner.moc"
