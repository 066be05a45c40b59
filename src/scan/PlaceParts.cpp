#include "scan/PlaceParts.h"

#include "platform/FileInfo.h"
#include "platform/FolderListing.h"
#include "scan/Measure.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

// A folder as the kernel knows it, links resolved.
struct RealFolder {
    QString path;
    dev_t device = 0;
};

std::optional<RealFolder> realFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    RealFolder folder;
    if (::fstat(fd, &st) == 0) {
        folder.path = descriptorPath(fd);
        folder.device = st.st_dev;
    }
    ::close(fd);
    if (folder.path.isEmpty())
        return std::nullopt;
    return folder;
}

bool isAtOrBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

// The linked folder may be emptied in the link's place: it is the user's
// own, below the home on its device, and emptying it removes neither the
// home, nor the folder holding the link, nor the link itself.
bool mayEmptyLinkedFolder(const QString &link, const QString &home)
{
    const auto target = realFolder(link);
    const auto realHome = realFolder(home);
    const auto linkFolder = realFolder(link.left(link.lastIndexOf(QLatin1Char('/'))));
    return target && realHome && linkFolder && target->device == realHome->device
           && target->path != realHome->path && isAtOrBelow(target->path, realHome->path)
           && !isAtOrBelow(linkFolder->path, target->path);
}

} // namespace

QStringList placeParts(const QString &place, const QString &home)
{
    if (!exists(place))
        return {};
    if (!isSymlink(place) || !mayEmptyLinkedFolder(place, home))
        return {place};
    // Sorted, so that equal sizes always list the same way.
    QStringList entries = folderEntries(place, HiddenEntries::include, FolderReach::namedPlace);
    std::sort(entries.begin(), entries.end());
    return entries;
}

QList<MeasuredPlacePart> measurePlaceParts(const QStringList &places, const QString &home, std::stop_token stop)
{
    QStringList paths;
    QList<qsizetype> owners;
    for (qsizetype i = 0; i < places.size(); ++i)
        for (const QString &path : placeParts(places.at(i), home)) {
            paths.append(path);
            owners.append(i);
        }
    QList<MeasuredPlacePart> found;
    if (stop.stop_requested())
        return found;
    const QList<Measurement> measured = measureItems(paths, stop);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const Measurement &m = measured.at(i);
        if (m.bytes >= 1)
            found.append({owners.at(i), CleanupPart{paths.at(i), m.bytes, m.identity}, m.newest});
    }
    return found;
}

} // namespace tidwick
