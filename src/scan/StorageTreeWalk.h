#pragma once

#include "model/StorageNode.h"

#include <QStringList>
#include <stop_token>

namespace tidwick {

class WorkPool;

// The parallel walk behind scanStorageTree; `root` is standardized.
StorageNode walkStorageTree(const QString &root, const QStringList &excluded, std::stop_token stop,
                            WorkPool &pool);

// A retained child as the map shows it (bundles named without ".app").
StorageNode storageNodeForChild(const QString &path, StorageNode::Kind kind, bool bundle, qint64 bytes,
                                QList<StorageNode> children);

} // namespace tidwick
