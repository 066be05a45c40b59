#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidwick {

// The mount points of this process's mount namespace (currentMounts()
// reads them). Walks read it before they open anything, so that a mount
// that never answers (a stale network share) is skipped by its path
// instead of hanging a thread in openat.
class MountTable
{
public:
    MountTable() = default;
    explicit MountTable(std::vector<std::string> mountPoints)
        : m_points(std::make_shared<const std::vector<std::string>>(std::move(mountPoints)))
    {
    }

    // The mount points of a mountinfo text (its fifth field, octal escapes decoded).
    static MountTable fromMountInfo(std::string_view text);

    const std::vector<std::string> &mountPoints() const;
    // The mount points strictly below `folder` (a path without links), relative to it.
    std::vector<std::string> below(std::string_view folder) const;

private:
    // Shared: every walk of a scan holds the same reading, copied for nothing.
    std::shared_ptr<const std::vector<std::string>> m_points;
};

// `path` relative to `folder`, when it lies strictly below it.
std::optional<std::string_view> relativeBelow(std::string_view folder, std::string_view path);

// A mountinfo field with its "\040"-style escapes decoded.
std::string decodeMountInfoField(std::string_view field);

} // namespace tidwick
