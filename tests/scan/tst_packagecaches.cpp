#include "platform/RemovalTarget.h"
#include "scan/PackageCaches.h"
#include "support/FixtureHome.h"

#include <QSet>
#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;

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

    void linkedCacheIsMeasuredThroughTheLink()
    {
        // The cache's folder is a named place: moved to another disk and
        // linked back, it is still measured. Links inside it are not followed.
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
        QCOMPARE(item->action.parts, (QList<CleanupPart>{{link, FixtureHome::allocated(blob), identityAt(link)}}));
    }
};

QTEST_GUILESS_MAIN(TestPackageCaches)
#include "tst_packagecaches.moc"
