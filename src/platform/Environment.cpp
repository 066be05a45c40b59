/*
 * Builds the Environment the rest of the program reads: a home folder, a system root under which
 * every absolute tool path is placed, and the default clock, process, metadata and
 * application-locator implementations. fromProcess takes the root from TIDWICK_ROOT, so every tool
 * path can point into another tree.
 */
#include "platform/Environment.h"

#include "platform/ApplicationLocator.h"
#include "platform/FileMetadata.h"
#include "platform/RunningApplications.h"

#include <QDir>
#include <QProcessEnvironment>

namespace tidwick {

Environment Environment::forRoot(const QString &home, const QString &systemRoot)
{
    Environment env;
    env.home = QDir::cleanPath(home);
    env.systemRoot = QDir::cleanPath(systemRoot.isEmpty() ? QStringLiteral("/") : systemRoot);
    env.ownBundleId = ownBundleIdentifier;
    env.xcrunPath = env.rootPath(QStringLiteral("/usr/bin/xcrun"));
    env.diskutilPath = env.rootPath(QStringLiteral("/usr/sbin/diskutil"));
    env.launchctlPath = env.rootPath(QStringLiteral("/bin/launchctl"));
    env.dockerCandidates = {
        env.rootPath(QStringLiteral("/usr/local/bin/docker")),
        env.rootPath(QStringLiteral("/opt/homebrew/bin/docker")),
        env.homePath(QStringLiteral(".docker/bin/docker")),
        env.rootPath(QStringLiteral("/Applications/Docker.app/Contents/Resources/bin/docker")),
    };
    env.clock = std::make_shared<SystemClock>();
    env.runningApplications = std::make_shared<ProcessRunningApplications>();
    env.fileMetadata = std::make_shared<SystemFileMetadata>();
    // Made last, once home and systemRoot are set, because applicationFolders derives its roots
    // from them.
    env.applicationLocator = std::make_shared<FolderApplicationLocator>(env.applicationFolders());
    return env;
}

Environment Environment::fromProcess()
{
    const QString root = qEnvironmentVariable("TIDWICK_ROOT");
    return forRoot(QDir::homePath(), root.isEmpty() ? QStringLiteral("/") : root);
}

QString Environment::rootPath(const QString &absolutePath) const
{
    if (systemRoot == QLatin1String("/"))
        return QDir::cleanPath(absolutePath);
    // With systemRoot "/tmp/r", "/usr/bin/xcrun" joins to "/tmp/r//usr/bin/xcrun", and cleanPath
    // folds that to "/tmp/r/usr/bin/xcrun".
    return QDir::cleanPath(systemRoot + QLatin1Char('/') + absolutePath);
}

QString Environment::homePath(const QString &relativePath) const
{
    return QDir::cleanPath(home + QLatin1Char('/') + relativePath);
}

QDateTime Environment::now() const
{
    // When clock is null, the current UTC time is used.
    return clock ? clock->now() : QDateTime::currentDateTimeUtc();
}

QStringList Environment::applicationFolders() const
{
    // System folder first: the folder locator keeps the first bundle listed per identifier, so a
    // bundle there wins over one in the home folder.
    return {rootPath(QStringLiteral("/Applications")), homePath(QStringLiteral("Applications"))};
}

} // namespace tidwick
