/*
 * The Linux answers: no last-used record at all, and the date added taken from the path's creation
 * date.
 */
#include "platform/FileMetadata.h"

#include "platform/ItemDates.h"

namespace tidwick {

std::optional<QDateTime> SystemFileMetadata::lastUsedDate(const QString &) const
{
    return std::nullopt;
}

std::optional<QDateTime> SystemFileMetadata::dateAdded(const QString &path) const
{
    return creationDate(path);
}

} // namespace tidwick
