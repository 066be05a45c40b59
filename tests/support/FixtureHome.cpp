/*
 * Builds a throwaway macOS-shaped home for tests: a root holding Applications and Library/Caches,
 * and below it a user home with the usual Library and media folders. The root is either a
 * QTemporaryDir, which the destructor removes, or a folder given by the caller, which is left in
 * place. Helpers write files, texts, property lists, app bundles and shell tools at absolute
 * paths, making parent folders first. environment() gives the code under test this root and home
 * with a fixed clock, so age-based choices do not depend on when the test runs.
 */
#include "support/FixtureHome.h"

#include "platform/FileInfo.h"
#include "platform/PropertyList.h"
#include "support/DiskFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick::testing {

namespace {

void makeParent(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
}

} // namespace

FixtureHome::FixtureHome() : m_temp(std::make_unique<QTemporaryDir>())
{
    if (m_temp->isValid()) {
        // cleanPath drops trailing and doubled slashes, so joined paths compare equal to the ones
        // the code under test builds.
        m_root = QDir::cleanPath(m_temp->path());
        layOut();
    }
}

FixtureHome::~FixtureHome()
{
    // removeTree deletes by raw names and without following links, reaching entries that QString
    // cannot spell.
    if (m_temp && m_temp->isValid())
        removeTree(m_temp->path());
}

FixtureHome::FixtureHome(const QString &rootFolder)
{
    // A caller's folder has no m_temp, so the destructor leaves it. If mkpath fails, m_root stays
    // empty and nothing is laid out.
    if (QDir().mkpath(rootFolder)) {
        m_root = QDir::cleanPath(QDir(rootFolder).absolutePath());
        layOut();
    }
}

void FixtureHome::layOut()
{
    m_home = m_root + QStringLiteral("/Users/ann");
    // This fixed moment becomes the clock environment() returns.
    m_now = QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
    for (const char *folder : {"Applications", "Library/Caches"})
        QDir().mkpath(rootPath(QLatin1String(folder)));
    for (const char *folder : {"Applications", "Downloads", "Documents", "Desktop", "Pictures",
                               "Movies", "Library/Caches", "Library/Logs",
                               "Library/Application Support", "Library/Preferences",
                               "Library/LaunchAgents", "Library/Containers"})
        QDir().mkpath(homePath(QLatin1String(folder)));
}

QString FixtureHome::rootPath(const QString &relative) const
{
    // cleanPath folds ".." and doubled slashes: rootPath("Library//Caches/") gives the root plus
    // "/Library/Caches", and an empty relative gives the root itself.
    return QDir::cleanPath(m_root + QLatin1Char('/') + relative);
}

QString FixtureHome::homePath(const QString &relative) const
{
    return QDir::cleanPath(m_home + QLatin1Char('/') + relative);
}

Environment FixtureHome::environment() const
{
    Environment env = Environment::forRoot(m_home, m_root);
    env.clock = std::make_shared<FixedClock>(m_now);
    return env;
}

QString FixtureHome::writeFile(const QString &path, qint64 bytes,
                               const std::optional<QDateTime> &modified)
{
    makeParent(path);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QByteArray chunk(64 * 1024, 'x');
        // Writes 64 KiB chunks of 'x', cutting the last one to what is left: 100000 bytes gives
        // 65536 and then 34464. Zero or negative bytes leave an empty file.
        for (qint64 left = bytes; left > 0; left -= chunk.size())
            file.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
        file.close();
    }
    // The date is set after the file is closed, so the writes cannot move it again.
    if (modified)
        setModified(path, *modified);
    return path;
}

QString FixtureHome::writeText(const QString &path, const QByteArray &text)
{
    makeParent(path);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    return path;
}

QString FixtureHome::makeFolder(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

QString FixtureHome::makeSymlink(const QString &path, const QString &target)
{
    makeParent(path);
    // Whatever already has the name is removed first, because symlink fails when the name exists.
    QFile::remove(path);
    ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData());
    return path;
}

QString FixtureHome::makeFifo(const QString &path)
{
    makeParent(path);
    ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

void FixtureHome::setModified(const QString &path, const QDateTime &modified)
{
    const qint64 ms = modified.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = ms / 1000;
    times[0].tv_nsec = times[1].tv_nsec = (ms % 1000) * 1'000'000;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

QString FixtureHome::writePlist(const QString &path, const QVariantMap &values, bool binary)
{
    return writeText(path, binary ? toBinaryPropertyList(values) : toXmlPropertyList(values));
}

QString FixtureHome::makeApp(const QString &folder, const QString &name, const QString &bundleId,
                             const QString &version, qint64 bytes)
{
    const QString app = QDir::cleanPath(folder + QLatin1Char('/') + name + QStringLiteral(".app"));
    QVariantMap info{{QStringLiteral("CFBundleName"), name},
                     {QStringLiteral("CFBundleShortVersionString"), version},
                     {QStringLiteral("CFBundleVersion"), version}};
    // An empty bundleId leaves out CFBundleIdentifier, giving a bundle without one.
    if (!bundleId.isEmpty())
        info.insert(QStringLiteral("CFBundleIdentifier"), bundleId);
    writePlist(app + QStringLiteral("/Contents/Info.plist"), info);
    const QString exe = writeFile(app + QStringLiteral("/Contents/MacOS/") + name, bytes);
    // Adds the owner's execute bit to the bundle's main binary.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
    return app;
}

QString FixtureHome::makeTool(const QString &path, const QByteArray &body)
{
    writeText(path, QByteArray("#!/bin/sh\n") + body + '\n');
    ::chmod(QFile::encodeName(path).constData(), 0755);
    return path;
}

qint64 FixtureHome::allocated(const QString &path)
{
    const auto st = lstatPath(path);
    // A path that cannot be lstat'ed counts as 0 bytes allocated.
    return st ? allocatedBytes(*st) : 0;
}

} // namespace tidwick::testing
