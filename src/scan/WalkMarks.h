#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tidwick {

// How a walk treats a name below its root.
enum class WalkMark : unsigned char { none, mountPoint, excluded };

// The names below a walk's root that it treats specially (mount points it
// never enters, paths it leaves out), kept as a small tree of path
// components. A folder with nothing marked below it holds no node, so most
// folders look nothing up and no folder needs its full path.
class WalkMarks
{
public:
    struct Node {
        WalkMark mark = WalkMark::none;
        std::vector<std::pair<std::string, std::unique_ptr<Node>>> children;

        const Node *child(std::string_view name) const;
        WalkMark markOf(std::string_view name) const
        {
            const Node *found = child(name);
            return found ? found->mark : WalkMark::none;
        }
    };

    // `relativePath` is relative to the walk's root, as the file system spells it.
    void add(std::string_view relativePath, WalkMark mark);
    // Null when nothing is marked.
    const Node *root() const { return m_root.get(); }

private:
    std::unique_ptr<Node> m_root;
};

} // namespace tidwick
