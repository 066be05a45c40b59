/*
 * Reads a folder's direct entry names through a descriptor opened on its path. It skips "." and
 * "..", hidden names when asked, and names that fail isFaithfulName. folderEntries joins each name
 * onto the folder as a cleaned path.
 */
#include "platform/FolderListing.h"

#include "platform/FileInfo.h"

#include <QDir>
#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tidwick {

std::optional<QStringList> listFolder(const QString &path, HiddenEntries hidden, FolderReach reach)
{
    if (path.isEmpty())
        return std::nullopt;
    // With foundEntry, O_NOFOLLOW makes the open fail when the last part of the path is a link, so
    // that folder lists as absent.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | (reach == FolderReach::foundEntry ? O_NOFOLLOW : 0));
    if (fd < 0)
        return std::nullopt;
    DIR *dir = ::fdopendir(fd);
    // fdopendir takes over the descriptor only on success, so a failure must close it here or it
    // leaks.
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    QStringList names;
    while (const struct dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.') {
            if (name[1] == 0 || (name[1] == '.' && name[2] == 0) || hidden == HiddenEntries::skip)
                continue;
        }
        if (isFaithfulName(name))
            names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    return names;
}

QStringList folderEntries(const QString &path, HiddenEntries hidden, FolderReach reach)
{
    QStringList paths;
    for (const QString &name : listFolder(path, hidden, reach).value_or(QStringList()))
        paths.append(joinPath(path, name));
    return paths;
}

QString joinPath(const QString &folder, const QString &relative)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

} // namespace tidwick
