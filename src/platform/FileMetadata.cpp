#include "platform/FileMetadata.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace tidwick {

std::optional<QDateTime> SystemFileMetadata::lastUsedDate(const QString &) const
{
    return std::nullopt;
}

std::optional<QDateTime> SystemFileMetadata::dateAdded(const QString &path) const
{
    struct statx sx;
    if (path.isEmpty()
        || ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                   STATX_BTIME, &sx) != 0
        || !(sx.stx_mask & STATX_BTIME))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(sx.stx_btime.tv_sec) * 1000
                                              + sx.stx_btime.tv_nsec / 1'000'000,
                                          Qt::UTC);
}

} // namespace tidwick
