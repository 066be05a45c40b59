/*
 * Answers an item's dates from the file system: never any usage data, and creation time from
 * statx's birth time, without following links.
 */
#include "platform/ItemDates.h"

#include "platform/FileInfo.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace tidwick {

std::optional<UsageMetadata> usageMetadata(const QString &path)
{
    Q_UNUSED(path);
    return std::nullopt;
}

std::optional<QDateTime> creationDate(const QString &path)
{
    struct statx stx {};
    // File systems that keep no birth time leave STATX_BTIME out of the mask, giving no date.
    if (path.isEmpty()
        || ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME,
                   &stx)
               != 0
        || !(stx.stx_mask & STATX_BTIME))
        return std::nullopt;
    return dateFromTimestamp(stx.stx_btime.tv_sec, stx.stx_btime.tv_nsec);
}

} // namespace tidwick
