/*
 * Groups excluded paths by their parent folder so a directory walk can look up once per folder
 * which child names to skip. Paths are standardized and encoded to file-system bytes; each is
 * split at its last slash into folder and name.
 */
#include "scan/ExcludedPaths.h"

#include "model/IgnoreList.h"

#include <QFile>
#include <algorithm>

namespace tidwick {

ExcludedPaths::ExcludedPaths(const QStringList &paths)
{
    for (const QString &path : paths) {
        // Paths with no slash, or ending in one, cannot name a child of a folder and are skipped.
        const std::string clean = QFile::encodeName(standardizedPath(path)).toStdString();
        const std::size_t slash = clean.rfind('/');
        if (clean.empty() || slash == std::string::npos || slash + 1 == clean.size())
            continue;
        // A path directly under the root, such as "/Volumes", files under "/" with the name
        // "Volumes".
        m_byFolder[slash == 0 ? std::string("/") : clean.substr(0, slash)].push_back(
            clean.substr(slash + 1));
    }
}

const std::vector<std::string> *ExcludedPaths::namesIn(const std::string &folder) const
{
    // Checking for emptiness first spares the hash of folder when nothing is excluded.
    if (m_byFolder.empty())
        return nullptr;
    const auto found = m_byFolder.find(folder);
    return found == m_byFolder.end() ? nullptr : &found->second;
}

bool ExcludedPaths::contains(const std::vector<std::string> *names, std::string_view name)
{
    // A null list, meaning nothing excluded in that folder, contains no name.
    return names && std::find(names->begin(), names->end(), name) != names->end();
}

void appendPathComponent(std::string &folder, std::string_view name)
{
    // A slash is added only when folder does not already end in one, so "/" and "a" give "/a", not
    // "//a".
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    folder.append(name);
}

} // namespace tidwick
