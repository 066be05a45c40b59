#include "model/StorageNode.h"

namespace tidwick {

std::optional<StorageNode> StorageNode::child(const QString &childName) const
{
    for (const StorageNode &node : children)
        if (node.name == childName)
            return node;
    return std::nullopt;
}

bool StorageNode::operator==(const StorageNode &other) const
{
    return name == other.name && url == other.url && kind == other.kind && bytes == other.bytes
           && children == other.children;
}

} // namespace tidwick
