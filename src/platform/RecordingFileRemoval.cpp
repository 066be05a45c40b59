#include "platform/RecordingFileRemoval.h"

#include "platform/FileInfo.h"
#include "platform/TrashInfo.h"
#include "platform/TreeDeletion.h"
#include "platform/VolumeChecks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace tidwick {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QStringList pathsOf(const QList<RemovalTarget> &targets)
{
    QStringList paths;
    for (const RemovalTarget &target : targets)
        paths.append(target.path);
    return paths;
}

} // namespace

RecordingFileRemoval::RecordingFileRemoval(QString trashRoot)
    : m_trashRoot(QDir::cleanPath(std::move(trashRoot)))
{
}

QString RecordingFileRemoval::trashFilesFolder()
{
    const QString files = m_trashRoot + QLatin1String("/files");
    QDir().mkpath(files);
    return files;
}

void RecordingFileRemoval::failFor(const QStringList &paths)
{
    const QMutexLocker lock(&m_mutex);
    for (const QString &path : paths)
        m_failing.insert(QDir::cleanPath(path));
}

void RecordingFileRemoval::clearFailures()
{
    const QMutexLocker lock(&m_mutex);
    m_failing.clear();
}

void RecordingFileRemoval::setBeforeEach(std::function<void(const QString &)> hook)
{
    const QMutexLocker lock(&m_mutex);
    m_beforeEach = std::move(hook);
}

void RecordingFileRemoval::setAroundMove(std::function<void(const QString &, bool)> hook)
{
    const QMutexLocker lock(&m_mutex);
    m_aroundMove = std::move(hook);
}

void RecordingFileRemoval::aroundMove(const QString &path, bool moved) const
{
    std::function<void(const QString &, bool)> hook;
    {
        const QMutexLocker lock(&m_mutex);
        hook = m_aroundMove;
    }
    if (hook)
        hook(path, moved);
}

bool RecordingFileRemoval::fails(const QString &path) const
{
    const QMutexLocker lock(&m_mutex);
    return m_failing.contains(QDir::cleanPath(path));
}

void RecordingFileRemoval::setReportsErrors(bool reports)
{
    const QMutexLocker lock(&m_mutex);
    m_reportsErrors = reports;
}

bool RecordingFileRemoval::reportsErrors() const
{
    const QMutexLocker lock(&m_mutex);
    return m_reportsErrors;
}

void RecordingFileRemoval::before(const QString &path) const
{
    std::function<void(const QString &)> hook;
    {
        const QMutexLocker lock(&m_mutex);
        hook = m_beforeEach;
    }
    if (hook)
        hook(path);
}

std::optional<QString> RecordingFileRemoval::moveOne(const RemovalTarget &target, const MountTable &mounts,
                                                     QString &error, const MoveObserver &moved) const
{
    const QString path = QDir::cleanPath(target.path);
    if (fails(path)) {
        error = removalErrorText(path, EPERM, true);
        return std::nullopt;
    }
    const OpenedTarget opened(target, mounts, true);
    if (!opened.isOpen()) {
        error = opened.error();
        return std::nullopt;
    }
    if (const auto refusal = mountInsideRefusal(opened, mounts, true)) {
        error = *refusal;
        return std::nullopt;
    }
    const QString files = m_trashRoot + QLatin1String("/files");
    const QString info = m_trashRoot + QLatin1String("/info");
    QDir().mkpath(files);
    QDir().mkpath(info);
    for (int attempt = 1; attempt < 10'000; ++attempt) {
        const QString name = trashName(fileName(path), attempt);
        // As the real Trash does: the .trashinfo claims the name first.
        QFile infoFile(info + QLatin1Char('/') + name + QLatin1String(".trashinfo"));
        if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        infoFile.write(trashInfoText(path, QDateTime::currentDateTime()));
        infoFile.close();
        const QString destination = files + QLatin1Char('/') + name;
        if (moved)
            moved(path, destination);
        aroundMove(path, false);
        if (::renameat2(opened.parentFd(), opened.name().constData(), AT_FDCWD,
                        native(destination).constData(), RENAME_NOREPLACE) == 0) {
            aroundMove(path, true);
            return destination;
        }
        const int moveError = errno;
        infoFile.remove();
        if (moveError != EEXIST) {
            error = removalErrorText(path, moveError, true);
            return std::nullopt;
        }
    }
    error = removalErrorText(path, EEXIST, true);
    return std::nullopt;
}

RemovalOutcome RecordingFileRemoval::moveToTrash(const QList<RemovalTarget> &targets, const MoveObserver &moved)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_trashCalls.append(pathsOf(targets));
    }
    RemovalOutcome outcome;
    outcome.usedTrash = true;
    for (const RemovalTarget &target : targets) {
        before(target.path);
        QString error;
        const QString clean = QDir::cleanPath(target.path);
        if (const auto trashed = moveOne(target, readMountTable().value_or(MountTable()), error, moved))
            outcome.trashed.insert(clean, *trashed);
        else if (!outcome.error && reportsErrors())
            outcome.error = error;
    }
    return outcome;
}

RemovalOutcome RecordingFileRemoval::deletePermanently(const QList<RemovalTarget> &targets)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_deleteCalls.append(pathsOf(targets));
    }
    RemovalOutcome outcome;
    outcome.usedTrash = false;
    for (const RemovalTarget &target : targets) {
        before(target.path);
        const auto error = fails(target.path) ? std::optional(removalErrorText(target.path, EPERM, false))
                                              : deleteTree(target, readMountTable().value_or(MountTable()));
        if (error && !outcome.error && reportsErrors())
            outcome.error = error;
    }
    return outcome;
}

PutBackResult RecordingFileRemoval::putBack(const QString &trashPath, const QString &originalPath)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_putBackCalls.append({trashPath, originalPath});
    }
    before(trashPath);
    if (trashPath.contains(QChar(0)) || originalPath.contains(QChar(0)))
        return PutBackResult::failed;
    // Only out of its own Trash, as the real one puts back only from a Trash.
    if (QDir::cleanPath(trashPath).section(QLatin1Char('/'), 0, -2) != m_trashRoot + QLatin1String("/files")
        || !exists(trashPath))
        return PutBackResult::notInTrash;
    if (exists(originalPath))
        return PutBackResult::inTheWay;
    if (fails(trashPath) || fails(originalPath))
        return PutBackResult::failed;
    const QString parent = originalPath.left(originalPath.lastIndexOf(QLatin1Char('/')));
    if (!QDir().mkpath(parent.isEmpty() ? QStringLiteral("/") : parent))
        return PutBackResult::failed;
    if (::renameat2(AT_FDCWD, native(trashPath).constData(), AT_FDCWD,
                    native(originalPath).constData(), RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? PutBackResult::inTheWay : PutBackResult::failed;
    QFile::remove(infoFileOf(trashPath));
    return PutBackResult::restored;
}

QString RecordingFileRemoval::infoFileOf(const QString &trashPath) const
{
    return m_trashRoot + QLatin1String("/info/") + fileName(trashPath) + QLatin1String(".trashinfo");
}

bool RecordingFileRemoval::holds(const QString &trashPath, const QString &originalPath)
{
    const QString trash = QDir::cleanPath(trashPath);
    if (trash.section(QLatin1Char('/'), 0, -2) != m_trashRoot + QLatin1String("/files") || !exists(trash))
        return false;
    QFile info(infoFileOf(trash));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    return trashInfoPath(info.read(64 * 1024)) == std::optional(QDir::cleanPath(originalPath));
}

QList<QStringList> RecordingFileRemoval::trashCalls() const
{
    const QMutexLocker lock(&m_mutex);
    return m_trashCalls;
}

QList<QStringList> RecordingFileRemoval::deleteCalls() const
{
    const QMutexLocker lock(&m_mutex);
    return m_deleteCalls;
}

QList<QPair<QString, QString>> RecordingFileRemoval::putBackCalls() const
{
    const QMutexLocker lock(&m_mutex);
    return m_putBackCalls;
}

} // namespace tidwick
