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
        QCOMPARE(table.size(), 14);
        // Distinct sizes, growing down the table, so the order is known.
        QHash<QString, qint64> expected;
        for (int i = 0; i < table.size(); ++i) {
            const QString file = fx.writeFile(fx.homePath(table.at(i).relativePath + QStringLiteral("/blob")),
                                              10'000 * (i + 1), fx.now().addDays(-2));
            expected.insert(QStringLiteral("pkg:") + table.at(i).relativePath, FixtureHome::allocated(file));
        }
        const QList<CleanupItem> items = scanPackageCaches(fx.environment());
        QCOMPARE(items.size(), 14);
        QSet<QString> seen;
        for (int i = 0; i < items.size(); ++i) {
            const PackageCache &row = table.at(table.size() - 1 - i);
            const CleanupItem &item = items.at(i);
            const QString folder = fx.homePath(row.relativePath);
            QCOMPARE(item.id, QStringLiteral("pkg:") + row.relativePath);
            QCOMPARE(item.name, row.name);
            QCOMPARE(item.bytes, expected.value(item.id));
            QCOMPARE(item.safety, Safety::regenerates);
            QCOMPARE(item.location, QStringLiteral("~/") + row.relativePath);
            QCOMPARE(item.lastUsed, QStringLiteral("Used 2 days ago"));
            QCOMPARE(item.revealURL, std::optional(folder));
            QCOMPARE(item.action, CleanupAction::trash({CleanupPart{folder, item.bytes, identityAt(folder)}}));
            seen.insert(item.id);
        }
        QCOMPARE(seen.size(), 14);
        QVERIFY(seen.contains(QStringLiteral("pkg:.npm/_cacache")));
        QVERIFY(seen.contains(QStringLiteral("pkg:Library/pnpm/store")));
        QVERIFY(seen.contains(QStringLiteral("pkg:Library/Caches/pnpm")));
    }

    void missingOrEmptyGivesNoItem()
    {
        FixtureHome fx;
        fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches/Yarn")));
        fx.makeFolder(fx.homePath(QStringLiteral(".gradle/caches/empty/deeper")));
        QVERIFY(!makePackageItem(QStringLiteral("Yarn"), QStringLiteral("Library/Caches/Yarn"),
                                 fx.environment()));
        QVERIFY(!makePackageItem(QStringLiteral("pip"), QStringLiteral("Library/Caches/pip"),
                                 fx.environment()));
        QVERIFY(scanPackageCaches(fx.environment()).isEmpty());
    }

    void linkedCacheIsEmptiedThroughTheLink()
    {
        // The cache's folder is a named place: moved elsewhere in the home
        // and linked back, what it holds is measured and offered through the
        // link, which stays. Links inside it are not followed.
        FixtureHome fx;
        const QString blob = fx.writeFile(fx.homePath(QStringLiteral("big/store/blob")), 2'000'000);
        fx.writeFile(fx.homePath(QStringLiteral("other/huge")), 3'000'000);
        fx.makeSymlink(fx.homePath(QStringLiteral("big/store/toOther")), fx.homePath(QStringLiteral("other")));
        const QString link = fx.makeSymlink(fx.homePath(QStringLiteral("Library/pnpm/store")),
                                            fx.homePath(QStringLiteral("big/store")));
        const auto item = makePackageItem(QStringLiteral("pnpm"), QStringLiteral("Library/pnpm/store"),
                                          fx.environment());
        QVERIFY(item);
        QCOMPARE(item->bytes, FixtureHome::allocated(blob));
        QCOMPARE(item->action.parts,
                 (QList<CleanupPart>{{link + QStringLiteral("/blob"), FixtureHome::allocated(blob), identityAt(blob)}}));
        QCOMPARE(item->revealURL, std::optional(link));
    }

    // Homebrew's cache as a link: a folder in the home is offered as its
    // entries, one anywhere else as the link alone at the link's own size.
    void linkedHomebrewCache_data()
    {
        QTest::addColumn<QString>("target");  // below the fixture's root
        QTest::addColumn<bool>("emptied");
        QTest::newRow("a folder in the home") << "Users/ann/Documents/brew-cache" << true;
        QTest::newRow("a folder outside the home") << "opt/brew-cache" << false;
        QTest::newRow("the home itself") << "Users/ann" << false;
        QTest::newRow("the folder holding the link") << "Users/ann/Library/Caches" << false;
    }
    void linkedHomebrewCache()
    {
        QFETCH(QString, target);
        QFETCH(bool, emptied);
        FixtureHome fx;
        const QString folder = fx.rootPath(target);
        const QString bottle = fx.writeFile(folder + QStringLiteral("/downloads/bottle.tar.gz"), 3'000'000,
                                            fx.now().addDays(-3));
        const QString api = fx.writeFile(folder + QStringLiteral("/api.json"), 500'000, fx.now().addDays(-5));
        const QString link = makeBulkySymlink(fx.homePath(QStringLiteral("Library/Caches/Homebrew")), folder);
        QVERIFY(FixtureHome::allocated(link) > 0);

        const QList<CleanupItem> items = scanPackageCaches(fx.environment());
        const CleanupItem *item = findItem(items, QStringLiteral("pkg:Library/Caches/Homebrew"));
        QVERIFY(item);
        QCOMPARE(item->location, QStringLiteral("~/Library/Caches/Homebrew"));
        const QString downloads = folder + QStringLiteral("/downloads");
        const QList<CleanupPart> expected =
            emptied ? QList<CleanupPart>{{link + QStringLiteral("/api.json"), FixtureHome::allocated(api), identityAt(api)},
                                         {link + QStringLiteral("/downloads"), FixtureHome::allocated(bottle),
                                          identityAt(downloads)}}
                    : QList<CleanupPart>{{link, FixtureHome::allocated(link), identityAt(link)}};
        QCOMPARE(item->action.parts, expected);
        QCOMPARE(item->bytes, item->action.partsBytes());
        if (emptied)
            QCOMPARE(item->lastUsed, QStringLiteral("Used 3 days ago"));
    }
};

QTEST_GUILESS_MAIN(TestPackageCaches)
#include "tst_packagecaches.moc"
