/*
 * Tests for the package-cache scan: each test builds a throwaway home with `FixtureHome`, fills or
 * links the folders named in `packageCacheTable()`, then checks the `CleanupItem`s that
 * `scanPackageCaches` or `makePackageItem` build from it. Expected values come from the fixture's
 * own allocated sizes and identities, so the checks hold whatever the file system's block size.
 * The tests cover three cases: every table row yields one item with its fields and order fixed,
 * missing or empty folders yield none, and a linked cache folder is offered only as the link.
 */
#include "platform/RemovalTarget.h"
#include "scan/PackageCaches.h"
#include "support/DiskFixtures.h"
#include "support/FixtureHome.h"
#include "support/ItemQueries.h"

#include <QSet>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

class TestPackageCaches : public QObject
{
    Q_OBJECT
private slots:
    void everyCacheIsFoundWithItsOwnIdentifier()
    {
        FixtureHome fx;
        const QList<PackageCache> &table = packageCacheTable();
        // The item count checked below relies on this row count, so both change together.
        QCOMPARE(table.size(), 14);
        // Distinct sizes, growing down the table, so the order is known.
        QHash<QString, qint64> expected;
        for (int i = 0; i < table.size(); ++i) {
            // Row i gets 10,000 × (i+1) bytes, so row 0 gets 10,000 and row 13 gets 140,000. Every
            // blob is dated two days back, which the `lastUsed` text checks.
            const QString file = fx.writeFile(fx.homePath(table.at(i).relativePath + QStringLiteral("/blob")),
                                              10'000 * (i + 1), fx.now().addDays(-2));
            expected.insert(QStringLiteral("pkg:") + table.at(i).relativePath, FixtureHome::allocated(file));
        }
        const QList<CleanupItem> items = scanPackageCaches(fx.environment());
        QCOMPARE(items.size(), 14);
        QSet<QString> seen;
        for (int i = 0; i < items.size(); ++i) {
            // Item i pairs with row size−1−i, so the scan must list the largest cache first: item
            // 0 matches the last row's 140,000-byte blob.
            const PackageCache &row = table.at(table.size() - 1 - i);
            const CleanupItem &item = items.at(i);
            const QString folder = fx.homePath(row.relativePath);
            QCOMPARE(item.id, QStringLiteral("pkg:") + row.relativePath);
            QCOMPARE(item.name, row.name);
            // Compared with the allocated size recorded per id, not with the bytes written.
            QCOMPARE(item.bytes, expected.value(item.id));
            QCOMPARE(item.safety, Safety::regenerates);
            QCOMPARE(item.location, QStringLiteral("~/") + row.relativePath);
            QCOMPARE(item.lastUsed, QStringLiteral("Used 2 days ago"));
            QCOMPARE(item.revealURL, std::optional(folder));
            // The whole cache folder is the single part, carrying the size and the identity the
            // folder has at scan time.
            QCOMPARE(item.action, CleanupAction::trash({CleanupPart{folder, item.bytes, identityAt(folder)}}));
            seen.insert(item.id);
        }
        // Fourteen distinct ids out of fourteen items means no row was reported twice or skipped.
        QCOMPARE(seen.size(), 14);
        QVERIFY(seen.contains(QStringLiteral("pkg:.npm/_cacache")));
        QVERIFY(seen.contains(QStringLiteral("pkg:Library/pnpm/store")));
        QVERIFY(seen.contains(QStringLiteral("pkg:Library/Caches/pnpm")));
    }

    void missingOrEmptyGivesNoItem()
    {
        FixtureHome fx;
        // Yarn's folder exists but is empty, gradle's holds only nested empty folders, and pip's
        // is absent. All three measure zero, so none may become an item.
        fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches/Yarn")));
        fx.makeFolder(fx.homePath(QStringLiteral(".gradle/caches/empty/deeper")));
        QVERIFY(!makePackageItem(QStringLiteral("Yarn"), QStringLiteral("Library/Caches/Yarn"),
                                 fx.environment()));
        QVERIFY(!makePackageItem(QStringLiteral("pip"), QStringLiteral("Library/Caches/pip"),
                                 fx.environment()));
        QVERIFY(scanPackageCaches(fx.environment()).isEmpty());
    }

    // A cache's folder that is a link is offered as the link alone, at the
    // link's own size: whatever it points to (the user's documents, the
    // folder holding the Trash) is never a part.
    void linkedCacheIsTheLinkAlone_data()
    {
        QTest::addColumn<QString>("cache");   // relative to the home
        QTest::addColumn<QString>("target");  // below the fixture's root
        QTest::addColumn<QString>("inside");  // a file in the target, relative to it
        QTest::newRow("Homebrew to Documents") << "Library/Caches/Homebrew" << "Users/ann/Documents" << "thesis.tex";
        QTest::newRow("Homebrew to .local") << "Library/Caches/Homebrew" << "Users/ann/.local" << "share/Trash/x";
        QTest::newRow("pnpm store elsewhere in the home") << "Library/pnpm/store" << "Users/ann/big/store" << "blob";
        QTest::newRow("a folder outside the home") << "Library/Caches/Homebrew" << "opt/brew-cache" << "api.json";
        QTest::newRow("the home itself") << "Library/Caches/Homebrew" << "Users/ann" << "notes.txt";
        QTest::newRow("the folder holding the link") << "Library/Caches/Homebrew" << "Users/ann/Library/Caches"
                                                     << "com.x/blob";
    }
    void linkedCacheIsTheLinkAlone()
    {
        QFETCH(QString, cache);
        QFETCH(QString, target);
        QFETCH(QString, inside);
        FixtureHome fx;
        const QString folder = fx.rootPath(target);
        fx.writeFile(folder + QLatin1Char('/') + inside, 3'000'000, fx.now().addDays(-3));
        // The bulky link has a non-zero allocated size of its own, so its size can be told apart
        // from the target's 3,000,000-byte file.
        const QString link = makeBulkySymlink(fx.homePath(cache), folder);
        QVERIFY(FixtureHome::allocated(link) > 0);

        const QList<CleanupItem> items = scanPackageCaches(fx.environment());
        const CleanupItem *item = findItem(items, QStringLiteral("pkg:") + cache);
        QVERIFY(item);
        QCOMPARE(item->location, QStringLiteral("~/") + cache);
        QCOMPARE(item->revealURL, std::optional(link));
        // The link is the only part, with its own identity, so a removal acts on the link and
        // never on the target.
        QCOMPARE(item->action.parts, (QList<CleanupPart>{{link, FixtureHome::allocated(link), identityAt(link)}}));
        QCOMPARE(item->bytes, FixtureHome::allocated(link));
    }
};

QTEST_GUILESS_MAIN(TestPackageCaches)
#include "tst_packagecaches.moc"
