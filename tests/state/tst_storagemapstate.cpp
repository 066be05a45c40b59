/*
 * Tests how measured folder trees, the system figure and the disk's free space combine into the
 * storage map's root, how a stored path resolves into a trail of nodes, and how the state runs
 * measurements. The pure functions are checked on trees built with node() and disk(). The AppState
 * tests use a StateFixture whose scanners are replaced by gated fakes. A gate held closed keeps a
 * measurement running, so the test can inspect what the state shows mid-run and check that further
 * calls neither start nor double a run. The fixture clock is moved by hand to probe the 300 s
 * refusal window.
 */
#include "state/StorageMap.h"
#include "statesupport/GatedScanners.h"
#include "statesupport/StateFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Decimal gigabyte; describe() divides by it, so expected rows are written in whole GB.
constexpr qint64 GB = 1'000'000'000;

// Builds a test node whose url is derived from its name, so every folder row carries a url while
// synthetic rows can be checked for having none.
StorageNode node(const QString &name, qint64 bytes, QList<StorageNode> children = {})
{
    StorageNode n;
    n.name = name;
    n.url = QStringLiteral("/r/") + name;
    n.bytes = bytes;
    n.children = std::move(children);
    return n;
}

// The volume name set here is what the root node must carry as its name, as root() checks.
DiskUsage disk(qint64 total, qint64 free)
{
    DiskUsage usage;
    usage.volumeName = QStringLiteral("Data");
    usage.totalBytes = total;
    usage.freeBytes = free;
    return usage;
}

// "name bytes kind" per child, e.g. "System 20 system".
QStringList describe(const StorageNode &root)
{
    QStringList lines;
    for (const StorageNode &child : root.children)
        lines.append(QStringLiteral("%1 %2 %3").arg(child.name).arg(child.bytes / GB)
                         .arg(QString::fromLatin1(QMetaEnum::fromType<StorageNode::Kind>().valueToKey(int(child.kind)))));
    return lines;
}

// Reduces a trail to its node names so whole trails compare as one string list.
QStringList namesOf(const QList<StorageNode> &trail)
{
    QStringList names;
    for (const StorageNode &n : trail)
        names.append(n.name);
    return names;
}

// Users > ann > Movies (with children) and Music (a leaf); Library.
const StorageNode users = node("Users", 150 * GB,
                               {node("ann", 140 * GB, {node("Movies", 90 * GB, {node("film", 80 * GB)}),
                                                       node("Music", 20 * GB)})});
// Library and Users both have nested children, so trails can go two levels down and stop at a leaf
// (Music).
const StorageNode library = node("Library", 40 * GB, {node("Caches", 30 * GB, {node("x", 20 * GB)})});

} // namespace

// Needed so std::optional<qint64> can be a QTest data column and pass through QFETCH.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestStorageMapState : public QObject
{
    Q_OBJECT
private slots:
    // Every row uses a 500 GB disk with 100 GB free, so 400 GB is used. In the worked example,
    // folders 150+60+40+0 = 250 and System 20 leave 400-250-20 = 130 GB of System Data. Rows are
    // sorted largest first, and the zero-byte "opt" is dropped.
    void root_data()
    {
        QTest::addColumn<QList<StorageNode>>("folders");
        QTest::addColumn<std::optional<qint64>>("system");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<qint64>("bytes");
        const QList<StorageNode> measured{node("Library", 40 * GB), node("Users", 150 * GB),
                                          node("Applications", 60 * GB), node("opt", 0)};
        // 500 GB disk, 100 GB free: 400 GB used.
        QTest::newRow("worked example") << measured << std::optional<qint64>(20 * GB) << false
                                        << QStringList{"Users 150 folder", "Applications 60 folder", "Library 40 folder",
                                                       "System 20 system", "System Data 130 systemData"}
                                        << 400 * GB;
        // While a scan runs, the remainder is shown as a pending "Measuring…" row instead of
        // System Data, with the same 130 GB.
        QTest::newRow("while measuring") << measured << std::optional<qint64>(20 * GB) << true
                                         << QStringList{"Users 150 folder", "Applications 60 folder", "Library 40 folder",
                                                        "System 20 system", "Measuring… 130 pending"}
                                         << 400 * GB;
        // Without a system figure there is no System row, and the whole remainder of 400-250 = 150
        // GB becomes System Data.
        QTest::newRow("system size unknown") << measured << std::optional<qint64>() << false
                                             << QStringList{"Users 150 folder", "Applications 60 folder",
                                                            "Library 40 folder", "System Data 150 systemData"}
                                             << 400 * GB;
        // Measured folders add to 450 GB, more than the 400 GB used, so no remainder row is added
        // and the root takes the larger sum.
        QTest::newRow("more measured than used") << QList<StorageNode>{node("Users", 300 * GB), node("Library", 150 * GB)}
                                                 << std::optional<qint64>() << false
                                                 << QStringList{"Users 300 folder", "Library 150 folder"} << 450 * GB;
        // With no folders, all 400 used GB fall to System Data.
        QTest::newRow("never measured") << QList<StorageNode>() << std::optional<qint64>() << false
                                        << QStringList{"System Data 400 systemData"} << 400 * GB;
        // The sort is stable for equal sizes. A system figure of 0 adds no System row, leaving
        // 400-20 = 380 for System Data.
        QTest::newRow("equal sizes keep their order") << QList<StorageNode>{node("B", 10 * GB), node("A", 10 * GB)}
                                                      << std::optional<qint64>(0) << false
                                                      << QStringList{"B 10 folder", "A 10 folder", "System Data 380 systemData"}
                                                      << 400 * GB;
    }
    void root()
    {
        QFETCH(QList<StorageNode>, folders);
        QFETCH(std::optional<qint64>, system);
        QFETCH(bool, scanning);
        QFETCH(QStringList, children);
        QFETCH(qint64, bytes);
        const StorageNode root = storageRootNode(folders, system, disk(500 * GB, 100 * GB), scanning);
        QCOMPARE(describe(root), children);
        QCOMPARE(root.bytes, bytes);
        QCOMPARE(root.name, QStringLiteral("Data"));
        QCOMPARE(root.url, QStringLiteral("/"));
        // Only folder rows may carry a url; System, System Data and pending rows must have none.
        for (const StorageNode &child : root.children)
            QVERIFY(child.kind == StorageNode::Kind::folder || !child.url);
    }

    // A trail starts at the root and follows the path while each name is found among the current
    // node's children. It stops before an unknown name and before a node with no children, so a
    // leaf is never part of the trail.
    void trail_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("trail");
        QTest::newRow("root") << QStringList{} << QStringList{"Data"};
        QTest::newRow("two levels") << QStringList{"Users", "ann"} << QStringList{"Data", "Users", "ann"};
        QTest::newRow("second name gone") << QStringList{"Users", "bob", "Movies"} << QStringList{"Data", "Users"};
        QTest::newRow("ends at a leaf") << QStringList{"Users", "ann", "Music"} << QStringList{"Data", "Users", "ann"};
        QTest::newRow("first name gone") << QStringList{"Volumes"} << QStringList{"Data"};
    }
    void trail()
    {
        QFETCH(QStringList, path);
        QFETCH(QStringList, trail);
        // No system figure, so the root's children are just Users and Library plus System Data.
        const StorageNode root = storageRootNode({users, library}, std::nullopt, disk(500 * GB, 100 * GB), false);
        QCOMPARE(namesOf(storageTrailOf(root, path)), trail);
    }

    // Moves start from the trail as resolved, so a stale name in the
    // stored path never ends up in the new one.
    void movesFollowTheResolvedTrail()
    {
        const StorageNode root = storageRootNode({users, library}, std::nullopt, disk(500 * GB, 100 * GB), false);
        // "bob" is not under Users, so this trail is Data, Users, and each move below builds on
        // those resolved names.
        const QList<StorageNode> trail = storageTrailOf(root, {"Users", "bob", "Movies"});
        QCOMPARE(storagePathToChild(trail, "ann"), (QStringList{"Users", "ann"}));
        QCOMPARE(storagePathToGrandchild(trail, "ann", "Movies"), (QStringList{"Users", "ann", "Movies"}));
        // Back from Data, Users drops one name and gives the empty path; back from the root alone
        // also gives the empty path.
        QCOMPARE(storagePathBack(trail), QStringList{});
        QCOMPARE(storagePathBack({root}), QStringList{});
        const QList<StorageNode> deep = storageTrailOf(root, {"Users", "ann", "Movies"});
        // Depth counts the names after the root. Depth 0 is the root, and a depth beyond the trail
        // is clamped to the full path.
        QCOMPARE(storagePathToDepth(deep, 0), QStringList{});
        QCOMPARE(storagePathToDepth(deep, 2), (QStringList{"Users", "ann"}));
        QCOMPARE(storagePathToDepth(deep, 9), (QStringList{"Users", "ann", "Movies"}));
    }

    // A first measurement fills the map root by root and shows the rest as
    // "Measuring…"; without Full Disk Access the protected folders are
    // left out and the map says so.
    void firstMeasurement()
    {
        StateFixture fixture;
        // Denied access makes the state exclude the protected folders from the scan and flag the
        // map as partial.
        fixture.access = PermissionStatus::denied;
        auto fakes = GatedScanners::installIn(fixture.scanners);
        // Two trees plus a system size; the storage gate is still closed, so nothing is delivered
        // yet.
        fakes->setTrees({users, library});
        fakes->setSystemBytes(20 * GB);
        AppState &state = fixture.state();
        QSignalSpy map(&state, &AppState::storageMapChanged);
        QSignalSpy folders(&state, &AppState::storageFoldersChanged);
        // A stale path set before scanning, to check that the scan leaves it untouched.
        state.setStoragePath({"Users", "bob"});
        state.scanStorage(false);
        QVERIFY(state.isScanningStorage());
        // With the gate closed, the root already exists and ends in the pending row.
        QCOMPARE(state.storageRoot().children.last().name, QStringLiteral("Measuring…"));
        state.scanStorage(true);  // a running measurement is never replaced
        fakes->open(GatedScanners::storage);
        QTRY_VERIFY(!state.isScanningStorage());
        // The storage fake counts three calls for the run; the forced second scanStorage added
        // none.
        QCOMPARE(fakes->calls(GatedScanners::storage), 3);
        // Two folders were passed as excluded because access was denied.
        QCOMPARE(fakes->lastExcludedFromStorage().size(), 2);
        QVERIFY(state.storageSkippedProtected());
        QCOMPARE(state.storageSystemBytes(), 20 * GB);
        QCOMPARE(state.storageScannedAt(), fixture.clock->now());
        // The rows add up to 150+40+20+190 = 400 GB, with System Data taking what the folders and
        // system leave.
        QCOMPARE(describe(state.storageRoot()),
                 (QStringList{"Users 150 folder", "Library 40 folder", "System 20 system", "System Data 190 systemData"}));
        QCOMPARE(folders.size(), 3 + 1);  // each root as it came, then the whole
        QVERIFY(map.size() >= 4);

        // The path is left as it was; moves start from where the trail stops.
        QCOMPARE(namesOf(state.storageTrail()), (QStringList{"Data", "Users"}));
        // The list form of the trail has one entry per trail node.
        QCOMPARE(state.storageTrailList().size(), 2);
        // Moves start from the resolved trail Data, Users, so "bob" never enters the new path.
        state.openStorageGrandchild("ann", "Movies");
        QCOMPARE(state.storagePath(), (QStringList{"Users", "ann", "Movies"}));
        state.storageBack();
        QCOMPARE(state.storagePath(), (QStringList{"Users", "ann"}));
        state.storageJumpTo(0);
        QCOMPARE(state.storagePath(), QStringList{});
        state.openStorageChild("Library");
        QCOMPARE(namesOf(state.storageTrail()), (QStringList{"Data", "Library"}));
    }

    // A later measurement keeps the map until it ends, then swaps it whole.
    void laterMeasurementSwapsAtTheEnd()
    {
        StateFixture fixture;
        auto fakes = GatedScanners::installIn(fixture.scanners);
        fakes->setTrees({users});
        // The gate is opened before the first scan so it can run to the end.
        fakes->open(GatedScanners::storage);
        AppState &state = fixture.state();
        state.scanStorage(false);
        QTRY_VERIFY(!state.isScanningStorage());
        QVERIFY(!state.storageSkippedProtected());
        QVERIFY(fakes->lastExcludedFromStorage().isEmpty());

        // Closing the gate holds the second scan open, so the old map must stay visible meanwhile.
        fakes->closeAll();
        fakes->setTrees({node("Users", 10 * GB)});
        // Copies the fixture's volume and sets a system figure of its own, while the fake scanner
        // now reports none.
        DiskUsage withSystem = *fixture.volume;
        withSystem.systemBytes = 7 * GB;
        state.setDisk(withSystem);
        QSignalSpy folders(&state, &AppState::storageFoldersChanged);
        state.scanStorage(true);
        // Gives a wrongly early swap time to show up as a folders signal.
        QTest::qWait(20);
        QCOMPARE(folders.size(), 0);
        // Still the first scan's 150 GB Users row while the second scan is blocked.
        QCOMPARE(state.storageRoot().children.first().bytes, 150 * GB);
        fakes->open(GatedScanners::storage);
        QTRY_VERIFY(!state.isScanningStorage());
        // The finished scan replaces the map with exactly one folders notice.
        QCOMPARE(folders.size(), 1);
        QCOMPARE(state.storageFolders().size(), 3);
        QCOMPARE(state.storageRoot().children.first().bytes, 10 * GB);
        QCOMPARE(state.storageSystemBytes(), 7 * GB);  // the disk's own figure when the utility gives none
    }

    // Without force, a search or a measurement within 300 s of the last one
    // is skipped (a stamp in the future counts as recent); one under way
    // is never doubled.
    void refusalWindows_data()
    {
        // Each case runs once for the file search and once for the storage measurement through the
        // same lambdas.
        QTest::addColumn<bool>("storage");
        QTest::addColumn<qint64>("secondsLater");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("runs");
        for (bool storage : {false, true}) {
            const char *what = storage ? "storage" : "files";
            QTest::addRow("%s, 299 s", what) << storage << qint64(299) << false << false;
            QTest::addRow("%s, 300 s", what) << storage << qint64(300) << false << true;
            QTest::addRow("%s, forced at 1 s", what) << storage << qint64(1) << true << true;
            // The clock moved back an hour puts the last stamp in the future, which must still
            // count as recent.
            QTest::addRow("%s, stamp in the future", what) << storage << qint64(-3600) << false << false;
        }
    }
    void refusalWindows()
    {
        QFETCH(bool, storage);
        QFETCH(qint64, secondsLater);
        QFETCH(bool, force);
        QFETCH(bool, runs);
        StateFixture fixture;
        auto fakes = GatedScanners::installIn(fixture.scanners);
        // Both gates are open so the first run finishes and sets the time stamp.
        fakes->open(GatedScanners::largeFiles);
        fakes->open(GatedScanners::storage);
        AppState &state = fixture.state();
        const auto scan = [&](bool forced) { storage ? state.scanStorage(forced) : state.scanFiles(forced); };
        const auto running = [&] { return storage ? state.isScanningStorage() : state.isScanningFiles(); };
        const auto calls = [&] {
            return fakes->calls(storage ? GatedScanners::storage : GatedScanners::largeFiles);
        };
        scan(false);
        QTRY_VERIFY(!running());
        // Calls made by one full run, used as the unit for the later checks.
        const int first = calls();
        QVERIFY(first > 0);

        // Gates closed so a second run that starts stays running long enough for running() to see
        // it.
        fakes->closeAll();
        fixture.clock->advance(secondsLater);
        scan(force);
        QCOMPARE(running(), runs);
        if (runs) {
            scan(true);  // while one runs, even a forced call does nothing
            // Twice the first count shows that one more run started and the forced call during it
            // added nothing.
            QTRY_COMPARE(calls(), 2 * first);
            fakes->openAll();
            QTRY_VERIFY(!running());
        }
        // Lets any run that was wrongly started register its calls before the final count.
        QTest::qWait(10);
        QCOMPARE(calls(), runs ? 2 * first : first);
    }
};

QTEST_GUILESS_MAIN(TestStorageMapState)
#include "tst_storagemapstate.moc"
