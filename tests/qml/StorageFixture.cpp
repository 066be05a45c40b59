/*
 * Builds StorageNode trees from the maps a QML test passes, and drives the storage measurement
 * through the screen fixture's gated fakes. A test either gives the fake scanner its trees with
 * setTrees and lets the held measurement end with finishMeasuring, or writes a finished
 * measurement straight into AppState with setMeasured.
 */
#include "StorageFixture.h"

#include <QTest>

namespace tidwick::testing {

namespace {

StorageNode treeOf(const QVariantMap &map, const QString &parent)
{
    StorageNode node;
    node.name = map.value(QStringLiteral("name")).toString();
    node.bytes = qint64(map.value(QStringLiteral("bytes")).toDouble());
    const QString kind = map.value(QStringLiteral("kind"), QStringLiteral("folder")).toString();
    node.kind = kind == QLatin1String("file") ? StorageNode::Kind::file
                : kind == QLatin1String("rest") ? StorageNode::Kind::rest
                                                : StorageNode::Kind::folder;
    // A place is the parent's place plus the name: a root "Home" with a file child "a.txt" gets
    // "/r/Home" and "/r/Home/a.txt"; a rest node keeps no url, though its children's places still
    // pass through its name.
    const QString place = parent + QLatin1Char('/') + node.name;
    if (node.kind != StorageNode::Kind::rest)
        node.url = place;
    for (const QVariant &child : map.value(QStringLiteral("children")).toList())
        node.children.append(treeOf(child.toMap(), place));
    return node;
}

QList<StorageNode> treesOf(const QVariantList &list)
{
    QList<StorageNode> trees;
    for (const QVariant &tree : list)
        trees.append(treeOf(tree.toMap(), QStringLiteral("/r")));
    return trees;
}

} // namespace

StorageFixture::StorageFixture(ScreenFixture &screen)
    : m_screen(screen)
{
}

void StorageFixture::reset()
{
    AppState &s = m_screen.state();
    GatedScanners &fakes = m_screen.fakes();
    fakes.open(GatedScanners::storage);
    // The gate is opened first so that a measurement still held from an earlier test can finish;
    // after 5 seconds the reset only warns and carries on.
    if (!QTest::qWaitFor([&s] { return !s.isScanningStorage(); }, 5000))
        qWarning("The last test's storage measurement is still running.");
    // Closed again so that the next measurement waits for finishMeasuring.
    fakes.closeAll();
    fakes.setTrees({});
    fakes.setSystemBytes(std::nullopt);
    fakes.storageRootPaths.clear();
    s.setStorageFolders({});
    s.setStorageSystemBytes(std::nullopt);
    s.setStorageSkippedProtected(false);
    s.setStorageScannedAt(std::nullopt);
    s.setStoragePath({});
    s.setStorageHover(std::nullopt);
    m_screen.stateFixture().volume = StateFixture::volumeReading(500'000'000'000, 100'000'000'000);
}

void StorageFixture::setVolume(double total, double free, const QString &name)
{
    m_screen.stateFixture().volume = StateFixture::volumeReading(qint64(total), qint64(free), name);
    // Refreshed at once so that the state shows the new figures without a measurement.
    m_screen.state().refreshVolumeFigures();
}

void StorageFixture::setTrees(const QVariantList &list)
{
    const QList<StorageNode> trees = treesOf(list);
    GatedScanners &fakes = m_screen.fakes();
    fakes.storageRootPaths.clear();
    for (const StorageNode &tree : trees)
        fakes.storageRootPaths.append(*tree.url);
    fakes.setTrees(trees);
}

void StorageFixture::setSystemBytes(double bytes)
{
    m_screen.fakes().setSystemBytes(qint64(bytes));
}

bool StorageFixture::finishMeasuring()
{
    AppState &s = m_screen.state();
    m_screen.fakes().open(GatedScanners::storage);
    // False when the state still reports a measurement after 5 seconds.
    return QTest::qWaitFor([&s] { return !s.isScanningStorage(); }, 5000);
}

void StorageFixture::setMeasured(const QVariantList &trees, bool skippedProtected)
{
    AppState &s = m_screen.state();
    s.setStorageFolders(treesOf(trees));
    s.setStorageSkippedProtected(skippedProtected);
    s.setStorageScannedAt(s.now());
}

int StorageFixture::rootWalks() const
{
    return m_screen.fakes().calls(GatedScanners::storage);
}

} // namespace tidwick::testing
