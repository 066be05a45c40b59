/*
 * Stores marked names as a tree of path components, and looks up a single child by name.
 */
#include "scan/WalkMarks.h"

#include <algorithm>

namespace tidwick {

const WalkMarks::Node *WalkMarks::Node::child(std::string_view name) const
{
    // A linear search, run only on the few names marked below a folder.
    for (const auto &[childName, node] : children)
        if (childName == name)
            return node.get();
    return nullptr;
}

void WalkMarks::add(std::string_view relativePath, WalkMark mark)
{
    if (!m_root)
        m_root = std::make_unique<Node>();
    Node *node = m_root.get();
    bool any = false;
    while (!relativePath.empty()) {
        const std::size_t slash = relativePath.find('/');
        const std::string_view name = relativePath.substr(0, slash);
        relativePath.remove_prefix(slash == std::string_view::npos ? relativePath.size() : slash + 1);
        // Empty components from a leading or doubled slash and "." are skipped, so "a//./b"
        // reaches the same node as "a/b".
        if (name.empty() || name == ".")
            continue;
        auto found = std::find_if(node->children.begin(), node->children.end(),
                                  [&](const auto &child) { return child.first == name; });
        if (found == node->children.end())
            found = node->children.emplace(found, std::string(name), std::make_unique<Node>());
        node = found->second.get();
        any = true;
    }
    // The first mark given to a path stays. A path with no real component, such as "" or "./",
    // marks nothing, so the root itself is never marked.
    if (any && node->mark == WalkMark::none)
        node->mark = mark;
}

} // namespace tidwick
