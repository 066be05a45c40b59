#pragma once

#include "model/DiskUsage.h"
#include "model/StorageNode.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace tidwick {

// The root of the storage map: the measured folders above 0 bytes, largest
// first; "System" when its size is known; then whatever of the used space
// the two do not account for ("Measuring…" while a scan runs, else
// "System Data"). Purgeable space stays in that remainder.
StorageNode storageRootNode(const QList<StorageNode> &folders, std::optional<qint64> systemBytes,
                            const DiskUsage &disk, bool isScanning);

// The root, then each node the path opens, as far as the path still names
// a child that has children of its own. Never empty.
QList<StorageNode> storageTrailOf(const StorageNode &root, const QStringList &path);

// Paths for moving through the map, built from the trail as it resolved
// rather than from the stored path, which may name nodes that are gone:
// open a child (or a child and its child), go back one level, or cut the
// trail at a breadcrumb (0 is the root).
QStringList storagePathToChild(const QList<StorageNode> &trail, const QString &child);
QStringList storagePathToGrandchild(const QList<StorageNode> &trail, const QString &child,
                                    const QString &grandchild);
QStringList storagePathBack(const QList<StorageNode> &trail);
QStringList storagePathToDepth(const QList<StorageNode> &trail, int depth);

} // namespace tidwick
