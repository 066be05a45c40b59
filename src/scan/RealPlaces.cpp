/*
 * Finds the real folder of each path, as the kernel names it, and the folders that hold it,
 * through one O_PATH descriptor per folder. A per-object hash caches each folder's lookup, so
 * paths sharing a folder open it once. Each withRealPlaces overload makes one cache per call and
 * fills every part, file or app part in place.
 */
#include "scan/RealPlaces.h"

#include "platform/FileInfo.h"
#include "platform/FolderLookup.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace tidwick {

namespace {

template <typename Part>
void fillPlace(Part &part, const QString &path, RealPlaces &places)
{
    part.realPlace = places.of(path);
    part.heldBy = places.heldBy(path);
}

void fillRealPlaces(QList<CleanupItem> &items, RealPlaces &places)
{
    for (CleanupItem &item : items)
        for (CleanupPart &part : item.action.parts)
            fillPlace(part, part.url, places);
}

// The folder a path lies in; empty for a path that names none.
QString folderOfPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A path with no slash, or one ending in a slash, names no folder: "a" and "/tmp/" give empty,
    // "/a" gives "/".
    if (slash < 0 || slash == path.size() - 1)
        return QString();
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

const RealPlaces::Folder &RealPlaces::folderOf(const QString &folder)
{
    auto found = m_folders.constFind(folder);
    if (found != m_folders.cend())
        return *found;
    // A relative folder or a failed open is cached too, as an empty Folder, so it is not tried
    // again.
    Folder looked;
    if (folder.startsWith(QLatin1Char('/'))) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            looked.real = descriptorPath(fd);
            looked.holding = holdingFolders(fd, folder);
            ::close(fd);
        }
    }
    return *m_folders.insert(folder, looked);
}

QString RealPlaces::of(const QString &path)
{
    const QString folder = folderOfPath(path);
    if (folder.isEmpty())
        return QString();
    const QString &real = folderOf(folder).real;
    if (real.isEmpty())
        return QString();
    // The real folder is joined with the path's own "/name": real folder "/r" and path "/l/x" give
    // "/r/x"; a real "/" adds nothing, so the result is "/x", not "//x".
    return (real == QLatin1String("/") ? QString() : real) + path.mid(path.lastIndexOf(QLatin1Char('/')));
}

QList<FileIdentity> RealPlaces::heldBy(const QString &path)
{
    const QString folder = folderOfPath(path);
    return folder.isEmpty() ? QList<FileIdentity>() : folderOf(folder).holding;
}

QList<CleanupItem> withRealPlaces(QList<CleanupItem> items)
{
    // One cache for the whole call, so folders shared by several items are looked up only once.
    RealPlaces places;
    fillRealPlaces(items, places);
    return items;
}

QList<DevSection> withRealPlaces(QList<DevSection> sections)
{
    RealPlaces places;
    for (DevSection &section : sections)
        fillRealPlaces(section.items, places);
    return sections;
}

QList<LargeFile> withRealPlaces(QList<LargeFile> files)
{
    RealPlaces places;
    for (LargeFile &file : files)
        fillPlace(file, file.url, places);
    return files;
}

std::optional<InstalledApp> withRealPlaces(std::optional<InstalledApp> app)
{
    if (!app)
        return app;
    RealPlaces places;
    for (AppPart &part : app->parts)
        fillPlace(part, part.url, places);
    return app;
}

} // namespace tidwick
