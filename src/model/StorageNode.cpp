/*
 * Finds a node's first child by name, wraps its children as QVariants for QML, and compares nodes
 * field by field, recursing through their children.
 */
#include "model/StorageNode.h"

namespace tidwick {

std::optional<StorageNode> StorageNode::child(const QString &childName) const
{
    // A linear scan, so when names repeat the earliest child wins; no match gives nullopt.
    for (const StorageNode &node : children)
        if (node.name == childName)
            return node;
    return std::nullopt;
}

QVariantList StorageNode::childList() const
{
    QVariantList list;
    list.reserve(children.size());
    for (const StorageNode &node : children)
        list.append(QVariant::fromValue(node));
    return list;
}

bool StorageNode::operator==(const StorageNode &other) const
{
    return name == other.name && url == other.url && kind == other.kind && bytes == other.bytes
           && children == other.children;
}

} // namespace tidwick
