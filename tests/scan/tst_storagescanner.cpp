/*
 * Tests the storage map scanner. The first tests cover foldChildren's rules for which children
 * show and what goes into Other items, storageEntry's sorting of one listing entry, and the roots
 * and protected folders a map starts from. scanStorageTree is then run on real fixture trees.
 * referenceScan rebuilds a tree sequentially with lstat and the same foldChildren, and seeded
 * growTree trees let the parallel walk be compared to it node for node. Other cases cover threads,
 * hard links, packages, non-UTF-8 names, mount points and cancellation; initTestCase must run
 * first to prepare the private mount namespace the mount test needs.
 */
#include "model/IgnoreList.h"
#include "platform/FileInfo.h"
#include "scan/Measure.h"
#include "scan/StorageScanner.h"
#include "support/DiskFixtures.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <thread>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace tidwick;
using tidwick::testing::allocateFile;
using tidwick::testing::allocateRawNamed;
using tidwick::testing::makeRawNamedFolder;
using tidwick::testing::listingOrder;
using tidwick::testing::FixtureHome;

// QTest data columns can hold these optional types only once they are declared as metatypes.
Q_DECLARE_METATYPE(std::optional<tidwick::StorageValues>)
Q_DECLARE_METATYPE(std::optional<tidwick::StorageEntry::Kind>)

namespace {

// The url is /r/name, matching the /r folder the folding tests pass to foldChildren.
StorageNode file(const QString &name, qint64 bytes)
{
    StorageNode node;
    node.name = name;
    node.url = QStringLiteral("/r/") + name;
    node.kind = StorageNode::Kind::file;
    node.bytes = bytes;
    return node;
}

// Names are f0, f1 and so on by position, so names in folding_data index into the sizes list.
QList<StorageNode> files(const QList<qint64> &sizes)
{
    QList<StorageNode> nodes;
    for (qint64 size : sizes)
        nodes.append(file(QStringLiteral("f%1").arg(nodes.size()), size));
    return nodes;
}

QStringList names(const StorageNode &node)
{
    QStringList result;
    for (const StorageNode &child : node.children)
        result.append(child.name);
    return result;
}

using LinkSet = QSet<QPair<quint64, quint64>>;

// The storage tree the obvious way: one folder after another, lstat per
// child, a file with several hard links counted where it is met first. The
// parallel scan must give exactly this (the fixtures link within a folder).
StorageNode referenceScan(const QString &folder, const QSet<QString> &excluded, LinkSet &links)
{
    QList<StorageNode> children;
    // The folder's own device; a child folder on another device is a mount and is skipped.
    const auto folderStat = lstatPath(folder);
    for (const QString &name : listingOrder(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (excluded.contains(path))
            continue;
        const auto st = lstatPath(path);
        // Symbolic links are neither followed nor counted.
        if (st && S_ISLNK(st->st_mode))
            continue;
        if (st && S_ISDIR(st->st_mode) && st->st_dev != folderStat->st_dev)
            continue;
        // Plain folders recurse; package folders fall through and become one node measured whole.
        if (st && S_ISDIR(st->st_mode) && !hasPackageExtension(name)) {
            children.append(referenceScan(path, excluded, links));
            continue;
        }
        StorageNode node;
        node.name = name;
        node.url = path;
        node.kind = StorageNode::Kind::file;
        // An entry that cannot be lstat'd still appears, with 0 bytes.
        node.bytes = st ? allocatedBytes(*st) : 0;
        // links is shared by every level of the recursion and keyed by device and inode. The
        // second and later names of a file therefore count 0 wherever they are met: a file with
        // three links gives its size once and 0 twice.
        if (st && st->st_nlink > 1 && !S_ISDIR(st->st_mode)) {
            const QPair<quint64, quint64> key(st->st_dev, st->st_ino);
            if (links.contains(key))
                node.bytes = 0;
            links.insert(key);
        }
        // Only packages reach here as folders. measureItem sizes the whole package, and an .app
        // name loses its four-character extension, so Example.app shows as Example.
        if (st && S_ISDIR(st->st_mode)) {
            node.bytes = measureItem(path).bytes;
            if (pathExtension(name) == QLatin1String("app"))
                node.name.chop(4);
        }
        children.append(node);
    }
    // Folding is shared with the real scan, so a mismatch points at the walk rather than at
    // foldChildren.
    return foldChildren(fileName(folder), folder, children);
}

// Starts each reference scan with an empty set of seen links.
StorageNode referenceScan(const QString &folder, const QSet<QString> &excluded)
{
    LinkSet links;
    return referenceScan(folder, excluded, links);
}

// A seeded tree of folders, files from empty to 6 MB, packages, hidden
// folders, links of both kinds and a pipe, deep enough for every level of
// the parallel walk.
void growTree(FixtureHome &fx, const QString &folder, int depth, QRandomGenerator &random)
{
    // random.bounded(a, b) excludes b, so this makes 1 to 6 files. About 60% are written files of
    // up to 20,000 bytes; the rest are preallocated from 100,000 to just under 6,000,000 bytes.
    const int files = int(random.bounded(1, 7));
    for (int i = 0; i < files; ++i) {
        const QString path = folder + QStringLiteral("/file%1.dat").arg(i);
        const quint32 roll = random.bounded(100);
        if (roll < 60)
            fx.writeFile(path, random.bounded(0, 20'000));
        else
            allocateFile(path, qint64(random.bounded(100'000, 6'000'000)));
    }
    // About one folder in four gets an app package, one in five a hidden .cache folder, one in six
    // a symlink back to itself that must not be followed, and one in eight a second hard link to
    // file0.dat. file0.dat always exists because at least one file is made.
    if (random.bounded(4) == 0)
        allocateFile(folder + QStringLiteral("/Tool.app/Contents/MacOS/tool"), random.bounded(1'000'000, 12'000'000));
    if (random.bounded(5) == 0)
        allocateFile(folder + QStringLiteral("/.cache/blob"), random.bounded(1'000'000, 9'000'000));
    if (random.bounded(6) == 0)
        fx.makeSymlink(folder + QStringLiteral("/up"), folder);
    if (random.bounded(8) == 0)
        ::link(QFile::encodeName(folder + QStringLiteral("/file0.dat")).constData(),
               QFile::encodeName(folder + QStringLiteral("/hard0.dat")).constData());
    // Folders at depth 3 get a named pipe, so deep enough trees hold an entry that is neither a
    // regular file nor a folder.
    if (depth == 3)
        fx.makeFifo(folder + QStringLiteral("/pipe"));
    if (depth >= 6)
        return;
    // The first two levels always get 2 or 3 subfolders and deeper ones 0 to 3, and growth stops
    // at depth 6.
    const int folders = int(random.bounded(depth < 2 ? 2 : 0, 4));
    for (int i = 0; i < folders; ++i)
        growTree(fx, fx.makeFolder(folder + QStringLiteral("/dir%1").arg(i)), depth + 1, random);
}

// Set once by initTestCase. It stays false when the process could not get its own mount namespace,
// and the mount test then skips.
bool g_privateMounts = false;

} // namespace

class TestStorageScanner : public QObject
{
    Q_OBJECT
private slots:
    // unshare gives the process its own mount namespace, and the recursive private remount of /
    // keeps mounts from propagating out; both calls must succeed.
    void initTestCase()
    {
        // Mounts made by this test stay inside it, and vanish with it.
        g_privateMounts = ::unshare(CLONE_NEWNS) == 0
                          && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    // Under 10,000,000 bytes a folder shows no children. At or above that, children of at least 1%
    // of the total are shown largest first, ties in input order, at most 24. The remainder sums
    // into Other items, which appears only when above zero.
    void folding_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<qint64>("rest");

        QTest::newRow("9,999,999 is a leaf") << QList<qint64>{9'999'999} << QStringList() << qint64(0);
        QTest::newRow("10,000,000 is folded") << QList<qint64>{10'000'000} << QStringList{QStringLiteral("f0")} << qint64(0);
        // The total is 100,000,000, so 1% is 1,000,000: 999,999 falls into Other items, while
        // 19,000,001 is shown after the two larger sizes.
        QTest::newRow("the 1% rule")
            << QList<qint64>{50'000'000, 30'000'000, 999'999, 19'000'001}
            << QStringList{QStringLiteral("f0"), QStringLiteral("f1"), QStringLiteral("f3")} << qint64(999'999);
        QTest::newRow("exactly 1% stays")
            << QList<qint64>{99'000'000, 1'000'000} << QStringList{QStringLiteral("f0"), QStringLiteral("f1")} << qint64(0);
        QStringList first24;
        for (int i = 0; i < 24; ++i)
            first24.append(QStringLiteral("f%1").arg(i));
        // Thirty children of 1,000,000 are 3.3% each, but only the first 24 are kept; the other
        // six make 6,000,000 of Other items.
        QTest::newRow("24 kept in gathered order") << QList<qint64>(30, 1'000'000) << first24 << qint64(6'000'000);
        // 400 × 50,000 is 20,000,000, so each child is 0.25%. Nothing is shown, and no Other items
        // node appears either.
        QTest::newRow("nothing reaches 1%") << QList<qint64>(400, 50'000) << QStringList() << qint64(0);
        // The total is 18,000,000, so 1% is 180,000. 8,000,000 leads and the two 5,000,000 sizes
        // keep their order. The 0-byte file folds into a zero rest, which adds no node.
        QTest::newRow("largest first, ties stable")
            << QList<qint64>{5'000'000, 8'000'000, 5'000'000, 0}
            << QStringList{QStringLiteral("f1"), QStringLiteral("f0"), QStringLiteral("f2")} << qint64(0);
    }

    void folding()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QStringList, shown);
        QFETCH(qint64, rest);

        const StorageNode node = foldChildren(QStringLiteral("r"), QStringLiteral("/r"), files(sizes));
        qint64 total = 0;
        for (qint64 size : sizes)
            total += size;
        // The folded node always sums every child, shown or not.
        QCOMPARE(node.bytes, total);
        QCOMPARE(node.kind, StorageNode::Kind::folder);
        QCOMPARE(node.url, std::optional(QStringLiteral("/r")));
        QStringList expected = shown;
        if (rest > 0)
            expected.append(QStringLiteral("Other items"));
        QCOMPARE(names(node), expected);
        if (rest > 0) {
            // Other items comes last and has no url and no children.
            const StorageNode &other = node.children.last();
            QCOMPARE(other.bytes, rest);
            QCOMPARE(other.kind, StorageNode::Kind::rest);
            QVERIFY(!other.url && other.children.isEmpty());
        }
    }

    // Files become items with their size, or 0 when the size or all values are missing. Folders
    // and packages become folder and bundle entries. Symbolic links, mount points and excluded
    // paths give no entry. The excluded row passes /r/skip/ against the set entry /r/skip, so a
    // trailing slash still matches.
    void entries_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<StorageValues>>("values");
        QTest::addColumn<std::optional<StorageEntry::Kind>>("kind");
        QTest::addColumn<qint64>("bytes");

        using Kind = StorageEntry::Kind;
        const auto none = std::optional<Kind>();
        QTest::newRow("file") << QStringLiteral("/r/a.txt") << std::optional(StorageValues{false, false, false, false, 8192})
                              << std::optional(Kind::item) << qint64(8192);
        QTest::newRow("file without size") << QStringLiteral("/r/a.txt") << std::optional(StorageValues{})
                                           << std::optional(Kind::item) << qint64(0);
        QTest::newRow("unreadable values") << QStringLiteral("/r/a.txt") << std::optional<StorageValues>()
                                           << std::optional(Kind::item) << qint64(0);
        QTest::newRow("folder") << QStringLiteral("/r/d") << std::optional(StorageValues{true, false, false, false, 4096})
                                << std::optional(Kind::folder) << qint64(0);
        QTest::newRow("package") << QStringLiteral("/r/X.app") << std::optional(StorageValues{true, true, false, false, 4096})
                                 << std::optional(Kind::bundle) << qint64(0);
        QTest::newRow("symbolic link") << QStringLiteral("/r/l") << std::optional(StorageValues{false, false, true, false, 0})
                                       << none << qint64(0);
        QTest::newRow("mount point") << QStringLiteral("/r/m") << std::optional(StorageValues{true, false, false, true, 4096})
                                     << none << qint64(0);
        QTest::newRow("excluded") << QStringLiteral("/r/skip/") << std::optional(StorageValues{true, false, false, false, 4096})
                                  << none << qint64(0);
    }

    void entries()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<StorageValues>, values);
        QFETCH(std::optional<StorageEntry::Kind>, kind);
        QFETCH(qint64, bytes);

        const auto entry = storageEntry(path, values, {QStringLiteral("/r/skip")});
        QCOMPARE(entry ? std::optional(entry->kind) : std::nullopt, kind);
        // Only item entries carry a file node whose size and name are checked.
        if (entry && entry->kind == StorageEntry::Kind::item) {
            QCOMPARE(entry->node.bytes, bytes);
            QCOMPARE(entry->node.kind, StorageNode::Kind::file);
            QCOMPARE(entry->node.name, fileName(path));
        }
    }

    // Default roots are Users, Applications and Library under the root, in that order, with opt
    // appended last once it exists.
    void roots()
    {
        FixtureHome fx;
        QCOMPARE(storageRoots(fx.environment()),
                 (QStringList{fx.rootPath(QStringLiteral("Users")), fx.rootPath(QStringLiteral("Applications")),
                              fx.rootPath(QStringLiteral("Library"))}));
        fx.makeFolder(fx.rootPath(QStringLiteral("opt")));
        QCOMPARE(storageRoots(fx.environment()).last(), fx.rootPath(QStringLiteral("opt")));

        // Without /Users the folder holding the home stands in for it.
        FixtureHome linux;
        QVERIFY(QDir(linux.rootPath(QStringLiteral("Users"))).removeRecursively());
        // With Library removed it drops out of the roots, while Applications stays.
        QVERIFY(QDir(linux.rootPath(QStringLiteral("Library"))).removeRecursively());
        const QString home = linux.makeFolder(linux.rootPath(QStringLiteral("home/bob")));
        Environment env = Environment::forRoot(home, linux.root());
        QCOMPARE(storageRoots(env), (QStringList{linux.rootPath(QStringLiteral("home")),
                                                 linux.rootPath(QStringLiteral("Applications"))}));
        // A home outside the fixture root adds no folder, leaving only Applications.
        env.home = QStringLiteral("/root");
        QCOMPARE(storageRoots(env), QStringList{linux.rootPath(QStringLiteral("Applications"))});
    }

    void protectedFolders()
    {
        FixtureHome fx;
        const QSet<QString> folders = protectedHomeFolders(fx.environment());
        // The set holds exactly 20 folders; it includes deep Library subfolders but not Library
        // itself.
        QCOMPARE(folders.size(), 20);
        QVERIFY(folders.contains(fx.homePath(QStringLiteral("Documents"))));
        QVERIFY(folders.contains(fx.homePath(QStringLiteral("Library/Application Support/com.apple.TCC"))));
        QVERIFY(!folders.contains(fx.homePath(QStringLiteral("Library"))));
    }

    void matchesTheSequentialTree()
    {
        FixtureHome fx;
        // A fixed seed makes every run check the same tree shape.
        QRandomGenerator random(20260615);
        growTree(fx, fx.home(), 0, random);
        const QString users = fx.rootPath(QStringLiteral("Users"));

        const StorageNode tree = scanStorageTree(users, {});
        QCOMPARE(tree.name, QStringLiteral("Users"));
        QCOMPARE(tree.url, std::optional(users));
        QVERIFY(tree.bytes > 100'000'000);
        QCOMPARE(tree.bytes, measureFolder(users, false).bytes);  // no packages with links, no mounts
        QCOMPARE(tree, referenceScan(users, {}));
        // A second scan gives the same tree, so the parallel walk's result does not depend on
        // timing.
        QCOMPARE(scanStorageTree(users, {}), tree);

        const QSet<QString> excluded{fx.homePath(QStringLiteral("dir0")), fx.homePath(QStringLiteral("dir1/dir0"))};
        const StorageNode without = scanStorageTree(users, excluded);
        QCOMPARE(without, referenceScan(users, excluded));
        // Excluding two folders, one nested under dir1, removes exactly their measured sizes.
        QCOMPARE(without.bytes, tree.bytes - measureFolder(fx.homePath(QStringLiteral("dir0")), false).bytes
                                    - measureFolder(fx.homePath(QStringLiteral("dir1/dir0")), false).bytes);
    }

    // Each root is grown from depth 2, so it may be shallow. Each thread writes only its own slot
    // of together, and five rounds give differences in thread timing a chance to show.
    void concurrentScansAgree()
    {
        FixtureHome fx;
        QRandomGenerator random(99);
        for (int i = 0; i < 4; ++i)
            growTree(fx, fx.makeFolder(fx.homePath(QStringLiteral("root%1").arg(i))), 2, random);
        QList<StorageNode> alone;
        for (int i = 0; i < 4; ++i)
            alone.append(scanStorageTree(fx.homePath(QStringLiteral("root%1").arg(i)), {}));

        // As the storage map does: one scan per root, all at once, from threads
        // outside the pool.
        QList<StorageNode> together(4);
        std::vector<std::thread> threads;
        for (int round = 0; round < 5; ++round) {
            for (int i = 0; i < 4; ++i)
                threads.emplace_back([&, i] { together[i] = scanStorageTree(fx.homePath(QStringLiteral("root%1").arg(i)), {}); });
            for (std::thread &thread : threads)
                thread.join();
            threads.clear();
            QCOMPARE(together, alone);
        }
    }

    // Packages become single nodes: Example.app is shown as Example with file kind and a url
    // keeping .app, while Plug.bundle keeps its full name. The two symlinks point at an
    // 80,000,000-byte file outside root and add nothing, so the total equals measureFolder of
    // root.
    void linksPackagesAndHiddenFolders()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("Applications/Suite")));
        const QString app = allocateFile(root + QStringLiteral("/Example.app/Contents/MacOS/Example"), 12'000'000);
        allocateFile(root + QStringLiteral("/Plug.bundle/Contents/code"), 11'000'000);
        allocateFile(root + QStringLiteral("/.hidden/data"), 10'500'000);
        const QString big = allocateFile(fx.rootPath(QStringLiteral("big/blob")), 80'000'000);
        fx.makeSymlink(root + QStringLiteral("/toBig"), fx.rootPath(QStringLiteral("big")));
        fx.makeSymlink(root + QStringLiteral("/toBlob"), big);

        const StorageNode tree = scanStorageTree(root, {});
        QCOMPARE(names(tree), (QStringList{QStringLiteral("Example"), QStringLiteral("Plug.bundle"), QStringLiteral(".hidden")}));
        const StorageNode example = *tree.child(QStringLiteral("Example"));
        QCOMPARE(example.kind, StorageNode::Kind::file);
        QCOMPARE(example.url, std::optional(root + QStringLiteral("/Example.app")));
        QCOMPARE(example.bytes, measureItem(root + QStringLiteral("/Example.app")).bytes);
        QVERIFY(example.bytes >= FixtureHome::allocated(app));
        QVERIFY(example.children.isEmpty());
        QCOMPARE(tree.child(QStringLiteral(".hidden"))->kind, StorageNode::Kind::folder);
        QCOMPARE(tree.bytes, measureFolder(root, false).bytes);
    }

    // A store of hard links reads its size once, not once per link.
    void hardLinksCountOnce()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("opt/pnpm")));
        const QString blob = allocateFile(root + QStringLiteral("/store/blob"), 100'000'000);
        for (int i = 0; i < 9; ++i)
            QVERIFY(::link(QFile::encodeName(blob).constData(),
                           QFile::encodeName(fx.makeFolder(root + QStringLiteral("/project%1").arg(i))
                                             + QStringLiteral("/blob")).constData()) == 0);
        // Ten names share the blob: store/blob plus nine project links.
        const StorageNode tree = scanStorageTree(root, {});
        QCOMPARE(tree.bytes, FixtureHome::allocated(blob));
        // The one folder that counts it is whichever the walk met first.
        QCOMPARE(tree.children.size(), 1);
        // The other folders hold 0 bytes, below 1%. Their zero rest adds no Other items node,
        // which leaves one child.
        QCOMPARE(tree.children.first().bytes, FixtureHome::allocated(blob));
    }

    // Frameworks and localisation folders open like folders; true packages stay closed.
    void frameworksAreFolders()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("Library/Frameworks")));
        allocateFile(root + QStringLiteral("/Foo.framework/Versions/A/Foo"), 12'000'000);
        allocateFile(root + QStringLiteral("/Foo.framework/Resources/en.lproj/strings"), 11'000'000);
        allocateFile(root + QStringLiteral("/Bar.bundle/Contents/code"), 11'000'000);
        const StorageNode tree = scanStorageTree(root, {});
        const auto foo = tree.child(QStringLiteral("Foo.framework"));
        QVERIFY(foo);
        QCOMPARE(foo->kind, StorageNode::Kind::folder);
        // Versions (12,000,000) lists before Resources (11,000,000) because children are ordered
        // by size.
        QCOMPARE(names(*foo), (QStringList{QStringLiteral("Versions"), QStringLiteral("Resources")}));
        QCOMPARE(names(*foo->child(QStringLiteral("Resources"))), QStringList{QStringLiteral("en.lproj")});
        QCOMPARE(foo->child(QStringLiteral("Resources"))->child(QStringLiteral("en.lproj"))->kind,
                 StorageNode::Kind::folder);
        QCOMPARE(tree.child(QStringLiteral("Bar.bundle"))->kind, StorageNode::Kind::file);
    }

    // A name that is not UTF-8 counts in its folder but is never a node: as
    // a string it would name another file.
    void namesThatAreNotUtf8AreNeverNodes()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("opt/isos")));
        const QString kept = allocateFile(root + QStringLiteral("/kept.iso"), 200'000'000);
        const qint64 raw = allocateRawNamed(root, "\xff.iso", 150'000'000);
        const qint64 real = allocateRawNamed(root, "\xef\xbf\xbd.iso", 4096);
        QVERIFY(makeRawNamedFolder(root, "\xfe"));
        const qint64 inFolder = allocateRawNamed(root, "\xfe/inside.iso", 60'000'000);
        QVERIFY(raw > 0 && real > 0 && inFolder > 0);
        const StorageNode tree = scanStorageTree(root, {});
        // Every file counts toward the total: 200,000,000 + 150,000,000 + 4,096 + 60,000,000 is
        // about 410,000,000 bytes, so 1% is about 4,100,000.
        QCOMPARE(tree.bytes, FixtureHome::allocated(kept) + raw + real + inFolder);
        // The 150,000,000-byte file and the folder holding inside.iso are well above 1% yet land
        // in Other items. The 4,096-byte file would fold by size anyway.
        QCOMPARE(names(tree), (QStringList{QStringLiteral("kept.iso"), QStringLiteral("Other items")}));
        QCOMPARE(tree.children.last().bytes, raw + real + inFolder);
    }

    // Thirty equal files of 400,000 bytes total 12,000,000, each above 1%. Ties keep the
    // directory's own listing order, cut at 24.
    void childrenInListingOrder()
    {
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("opt/equal")));
        for (int i = 0; i < 30; ++i)
            fx.writeFile(root + QStringLiteral("/part%1").arg(i), 400'000);
        QStringList expected = listingOrder(root).first(24);
        expected.append(QStringLiteral("Other items"));
        QCOMPARE(names(scanStorageTree(root, {})), expected);
    }

    // The tmpfs on Volume is another device, while the bind mount of kept onto Bound stays on the
    // same device. The tree must skip both and count the 20,000,000 bytes under kept only once.
    void mountPointsAddNothing()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root)");
        FixtureHome fx;
        const QString root = fx.makeFolder(fx.rootPath(QStringLiteral("opt")));
        const QString kept = allocateFile(root + QStringLiteral("/kept/data"), 20'000'000);
        const QString volume = fx.makeFolder(root + QStringLiteral("/Volume"));
        const QString bound = fx.makeFolder(root + QStringLiteral("/Bound"));
        QVERIFY(::mount("tmpfs", QFile::encodeName(volume).constData(), "tmpfs", 0, "size=64m") == 0);
        // The detached unmounts run even when a check fails, so no mount outlives the test.
        const auto unmount = qScopeGuard([&] {
            ::umount2(QFile::encodeName(volume).constData(), MNT_DETACH);
            ::umount2(QFile::encodeName(bound).constData(), MNT_DETACH);
        });
        allocateFile(volume + QStringLiteral("/inside"), 30'000'000);
        // A bind mount stays on the same device; only the mount flag tells.
        QVERIFY(::mount(QFile::encodeName(root + QStringLiteral("/kept")).constData(),
                        QFile::encodeName(bound).constData(), nullptr, MS_BIND, nullptr) == 0);

        const StorageNode tree = scanStorageTree(root, {});
        QCOMPARE(tree.bytes, FixtureHome::allocated(kept));
        QCOMPARE(names(tree), QStringList{QStringLiteral("kept")});
    }

    // A stop requested before the call gives an empty tree of zero bytes.
    void cancelledScanReturnsAtOnce()
    {
        FixtureHome fx;
        QRandomGenerator random(7);
        growTree(fx, fx.home(), 0, random);
        std::stop_source source;
        source.request_stop();
        const StorageNode tree = scanStorageTree(fx.rootPath(QStringLiteral("Users")), {}, source.get_token());
        QCOMPARE(tree.bytes, 0);
        QVERIFY(tree.children.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStorageScanner)
#include "tst_storagescanner.moc"
