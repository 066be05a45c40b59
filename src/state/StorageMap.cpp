/*
 * Builds the tree the storage map draws and the name paths used to move through it.
 * storageRootNode makes the root from measured folders, an optional system size and the disk
 * usage. storageTrailOf turns a list of names into the nodes from the root down. The storagePath
 * functions give the lists for going down, back or to a depth; they leave out the root's name, so
 * their output feeds straight back into storageTrailOf.
 */
#include "state/StorageMap.h"

#include <algorithm>
#include <limits>

namespace tidwick {

namespace {

StorageNode syntheticNode(const QString &name, StorageNode::Kind kind, qint64 bytes)
{
    StorageNode node;
    node.name = name;
    node.kind = kind;
    node.bytes = bytes;
    return node;
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // Uses the GCC/Clang overflow builtin and caps the sum at the qint64 maximum, so a huge total
    // never wraps to a negative.
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

// The names of the trail below the root.
QStringList namesOf(const QList<StorageNode> &trail)
{
    QStringList names;
    // Starts at 1 to skip the root, whose name is the volume's and not part of a path.
    for (qsizetype i = 1; i < trail.size(); ++i)
        names.append(trail.at(i).name);
    return names;
}

} // namespace

StorageNode storageRootNode(const QList<StorageNode> &folders, std::optional<qint64> systemBytes,
                            const DiskUsage &disk, bool isScanning)
{
    // Unlike diskUsedBytes, used space here includes purgeable space; it is floored at 0.
    const qint64 used = std::max<qint64>(disk.totalBytes - disk.freeBytes, 0);
    QList<StorageNode> children;
    for (const StorageNode &folder : folders)
        if (folder.bytes > 0)
            children.append(folder);
    // Folders with no bytes are dropped. The rest go largest first, and the stable sort keeps
    // equal sizes in the order given.
    std::stable_sort(children.begin(), children.end(),
                     [](const StorageNode &a, const StorageNode &b) { return a.bytes > b.bytes; });
    // System is appended after sorting, so it comes after the folders whatever its size.
    if (systemBytes && *systemBytes > 0)
        children.append(syntheticNode(QStringLiteral("System"), StorageNode::Kind::system, *systemBytes));

    qint64 sum = 0;
    for (const StorageNode &child : children)
        sum = saturatingAdd(sum, child.bytes);
    // Any gap between used and measured becomes one last child: "Measuring…" while scanning, else
    // "System Data". For example, 400 GB used and 350 GB measured gives a 50 GB child. If the
    // measured sum exceeds used, no gap child is added.
    if (used > sum) {
        children.append(isScanning
                            ? syntheticNode(QStringLiteral("Measuring…"), StorageNode::Kind::pending, used - sum)
                            : syntheticNode(QStringLiteral("System Data"), StorageNode::Kind::systemData,
                                            used - sum));
    }

    StorageNode root;
    root.name = disk.volumeName;
    root.url = QStringLiteral("/");
    root.kind = StorageNode::Kind::folder;
    // The root is at least as large as both its children's sum and the used space.
    root.bytes = std::max(sum, used);
    root.children = std::move(children);
    return root;
}

QList<StorageNode> storageTrailOf(const StorageNode &root, const QStringList &path)
{
    QList<StorageNode> trail{root};
    for (const QString &name : path) {
        // Stops at the first name with no matching child, or at one whose node has no children. A
        // stale path therefore ends at the deepest folder still valid, and a leaf never joins the
        // trail.
        const auto next = trail.last().child(name);
        if (!next || next->children.isEmpty())
            break;
        trail.append(*next);
    }
    return trail;
}

QStringList storagePathToChild(const QList<StorageNode> &trail, const QString &child)
{
    return namesOf(trail) << child;
}

QStringList storagePathToGrandchild(const QList<StorageNode> &trail, const QString &child,
                                    const QString &grandchild)
{
    return namesOf(trail) << child << grandchild;
}

QStringList storagePathBack(const QList<StorageNode> &trail)
{
    // At the root the list is already empty and stays so.
    QStringList names = namesOf(trail);
    if (!names.isEmpty())
        names.removeLast();
    return names;
}

QStringList storagePathToDepth(const QList<StorageNode> &trail, int depth)
{
    QStringList names = namesOf(trail);
    // The depth is clamped to the path's length. For example, with trail root/A/B, depth 0 gives
    // the root's empty path, 1 gives [A], and 5 gives [A, B].
    return names.mid(0, std::clamp<qsizetype>(depth, 0, names.size()));
}

} // namespace tidwick
