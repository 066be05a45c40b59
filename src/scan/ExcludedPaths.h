#pragma once

#include <QStringList>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tidwick {

// Paths a walk leaves out, grouped by the folder that holds them, so the
// walk asks once per folder and compares names only where it must. Paths
// are standardized and kept as the file system spells them.
class ExcludedPaths
{
public:
    ExcludedPaths() = default;
    explicit ExcludedPaths(const QStringList &paths);

    bool isEmpty() const { return m_byFolder.empty(); }
    // The excluded names inside `folder`, or null when there are none.
    const std::vector<std::string> *namesIn(const std::string &folder) const;
    static bool contains(const std::vector<std::string> *names, std::string_view name);

private:
    std::unordered_map<std::string, std::vector<std::string>> m_byFolder;
};

// `folder` + "/" + `name`, in place.
void appendPathComponent(std::string &folder, std::string_view name);

} // namespace tidwick
