#include "scan/RealPlaces.h"

#include "platform/FileInfo.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace tidwick {

namespace {

void fillRealPlaces(QList<CleanupItem> &items, RealPlaces &places)
{
    for (CleanupItem &item : items)
        for (CleanupPart &part : item.action.parts)
            part.realPlace = places.of(part.url);
}

} // namespace

QString resolvedFolder(const QString &folder)
{
    if (!folder.startsWith(QLatin1Char('/')))
        return QString();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    const QString path = descriptorPath(fd);
    ::close(fd);
    return path;
}

QHash<QString, QString> resolvedFolders(const QStringList &folders)
{
    QHash<QString, QString> resolved;
    for (const QString &folder : folders)
        if (const QString real = resolvedFolder(folder); !real.isEmpty() && real != folder)
            resolved.insert(folder, real);
    return resolved;
}

QString RealPlaces::of(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == path.size() - 1)
        return QString();
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    auto found = m_folders.constFind(folder);
    if (found == m_folders.cend())
        found = m_folders.insert(folder, resolvedFolder(folder));
    if (found->isEmpty())
        return QString();
    return (*found == QLatin1String("/") ? QString() : *found) + path.mid(slash);
}

QList<CleanupItem> withRealPlaces(QList<CleanupItem> items)
{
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
        file.realPlace = places.of(file.url);
    return files;
}

std::optional<InstalledApp> withRealPlaces(std::optional<InstalledApp> app)
{
    if (!app)
        return app;
    RealPlaces places;
    for (AppPart &part : app->parts)
        part.realPlace = places.of(part.url);
    return app;
}

} // namespace tidwick
