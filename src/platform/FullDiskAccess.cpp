/*
 * Probes macOS Full Disk Access by opening files only such a program may read, and maps each
 * open's errno to granted or denied.
 */
#include "platform/FullDiskAccess.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tidwick {

QStringList fullDiskAccessProbePaths(const Environment &env)
{
    return {env.home + QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db"),
            env.home + QStringLiteral("/Library/Safari/Bookmarks.plist"),
            env.home + QStringLiteral("/Library/Mail")};
}

int openForProbe(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // errno is returned at once, before any other call can overwrite it; a descriptor that did
    // open is closed right away, so the probe holds nothing open.
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

PermissionStatus probeFullDiskAccess(const Environment &env, const ProbeOpen &open)
{
    for (const QString &path : fullDiskAccessProbePaths(env)) {
        const int error = open(path);
        if (error == 0)
            return PermissionStatus::granted;
        if (error == EPERM || error == EACCES)
            return PermissionStatus::denied;
    }
    return PermissionStatus::denied;
}

PermissionStatus fullDiskAccessStatus(const Environment &env)
{
#ifdef Q_OS_MACOS
    return probeFullDiskAccess(env);
#else
    // Keeps the parameter used where the probe is compiled out.
    Q_UNUSED(env);
    return PermissionStatus::granted;
#endif
}

} // namespace tidwick
