/*
 * Small helpers shared by the developer scanners. usedText words a last-use date, visibleEntries
 * lists a folder's entries as sorted paths, and singlePathItem wraps one measured path into an
 * item that trashes it.
 */
#include "scan/DeveloperItems.h"

#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "platform/FolderListing.h"

#include <algorithm>

namespace tidwick {

QString usedText(const std::optional<QDateTime> &date, const QDateTime &now)
{
    if (!date || !date->isValid())
        return QString();
    // A future date is clamped to now, so tomorrow reads the same as today.
    const QDateTime clamped = std::min(*date, now);
    return QStringLiteral("Used ") + relativeDayText(clamped, now).toLower();
}

QStringList visibleEntries(const QString &folder, FolderReach reach)
{
    // Sorted so that equal sizes always list the same way.
    QStringList names = listFolder(folder, HiddenEntries::skip, reach).value_or(QStringList());
    // QString's operator< compares UTF-16 code units, so the order is case-sensitive, with
    // uppercase before lowercase letters.
    std::sort(names.begin(), names.end());
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : names)
        paths.append(folder + QLatin1Char('/') + name);
    return paths;
}

CleanupItem singlePathItem(QString id, QString name, const QString &path, const Measurement &measured,
                           Safety safety, QString lastUsed, const QString &home)
{
    CleanupItem item;
    item.id = std::move(id);
    item.name = std::move(name);
    item.bytes = measured.bytes;
    item.safety = safety;
    item.location = abbreviatedPath(path, home);
    item.lastUsed = std::move(lastUsed);
    item.revealURL = path;
    // The single part carries the same bytes and identity as the item, so what is shown is what
    // gets trashed.
    item.action = CleanupAction::trash({CleanupPart{path, measured.bytes, measured.identity}});
    return item;
}

} // namespace tidwick
