#include "support/DiskFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tidwick::testing {

QString allocateFile(const QString &path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return path;
    if (bytes > 0)
        ::posix_fallocate(fd, 0, bytes);
    ::close(fd);
    return path;
}

QStringList listingOrder(const QString &folder)
{
    QStringList order;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    while (const dirent *entry = dir ? ::readdir(dir) : nullptr)
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            order.append(QFile::decodeName(entry->d_name));
    if (dir)
        ::closedir(dir);
    return order;
}

} // namespace tidwick::testing
