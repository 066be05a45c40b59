#pragma once

#include "model/StorageNode.h"

#include <QStringList>
#include <stop_token>

namespace tidwick {

struct WalkSetup;

// The parallel walk behind scanStorageTree; `root` is standardized.
StorageNode walkStorageTree(const QString &root, const QStringList &excluded, std::stop_token stop,
                            const WalkSetup &setup);

// A retained child as the map shows it (bundles named without ".app").
StorageNode storageNodeForChild(const QString &path, StorageNode::Kind kind, bool bundle, qint64 bytes,
                                QList<StorageNode> children);

} // namespace tidwick
