/*
 * Does real checks, moves and deletions on real files for tests, but keeps its Trash under its own
 * root, with items in files and their records in info. Each public entry first appends the paths
 * it was asked for to a call log under m_mutex, then runs the per-path hook and consults the
 * failure set. After that it hands the work to the shared helpers: OpenedTarget, leftAloneReason,
 * wayReason, moveIntoTrash and deleteTree. The hooks and the mount reader are copied out under the
 * lock and called outside it. That lets them call back into this object without blocking on
 * QMutex, which is not recursive.
 */
#include "platform/RecordingFileRemoval.h"

#include "platform/FileInfo.h"
#include "platform/TrashInfo.h"
#include "platform/TreeDeletion.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace tidwick {

namespace {

// Encodes the path into the byte form that system calls take.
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
    // Creates the folder on every call and ignores whether that succeeded.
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
        // Takes a copy under the lock and calls it after the lock is released, so the hook may
        // itself call back into this object.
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

void RecordingFileRemoval::setMountReader(std::function<std::optional<MountTable>()> reader)
{
    const QMutexLocker lock(&m_mutex);
    m_mountReader = std::move(reader);
}

std::optional<MountTable> RecordingFileRemoval::mounts() const
{
    std::function<std::optional<MountTable>()> reader;
    {
        const QMutexLocker lock(&m_mutex);
        reader = m_mountReader;
    }
    // Returns nullopt when the table can't be read, which leftAloneReason turns into a refusal for
    // folders.
    return reader ? reader() : readMountTable();
}

TrashMove RecordingFileRemoval::moveOne(const RemovalTarget &target, const IgnoredFolders &ignored,
                                        const MoveObserver &moved) const
{
    const QString path = QDir::cleanPath(target.path);
    // A failing path is refused before it is even opened, so it stays exactly as it was.
    if (fails(path))
        return {std::nullopt, removalErrorText(path, EPERM, true)};
    const std::optional<MountTable> table = mounts();
    // OpenedTarget gets an empty table when none was read, while leftAloneReason below gets the
    // optional itself so that it can report the missing table.
    const OpenedTarget opened(target, table.value_or(MountTable()), true);
    if (!opened.isOpen())
        return {std::nullopt, opened.error()};
    if (auto reason = leftAloneReason(opened, table, ignored, true))
        return {std::nullopt, *reason};
    if (auto reason = wayReason(opened, m_trashRoot, true))
        return {std::nullopt, *reason};
    QDir().mkpath(m_trashRoot + QLatin1String("/files"));
    QDir().mkpath(m_trashRoot + QLatin1String("/info"));
    // The mount table is passed as a callable, so the move reads it again when it needs it, and
    // the around-move hook is given the cleaned path.
    return moveIntoTrash(opened, {m_trashRoot, path}, moved, [this] { return mounts(); },
                         [this, path](bool done) { aroundMove(path, done); });
}

RemovalOutcome RecordingFileRemoval::moveToTrash(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders,
                                                 const MoveObserver &moved, const RecordSync &synced)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_trashCalls.append(pathsOf(targets));
    }
    const IgnoredFolders ignored(ignoredFolders);
    TrashRun run(moved, [this] { return mounts(); });
    // One item at a time, each record synced before its move, so that the
    // hooks see every item before them done.
    const MoveObserver recorded = [&](const QString &from, const QString &to) {
        // The caller's observer runs first; because && short-circuits, a false from it skips the
        // sync.
        return (!moved || moved(from, to)) && (!synced || synced());
    };
    for (const RemovalTarget &target : targets) {
        before(target.path);
        // The wrapping observer is used only when there is something to wrap. When run.add returns
        // false, the targets after this one are never handled.
        if (!run.add(QDir::cleanPath(target.path), moveOne(target, ignored, moved || synced ? recorded : moved)))
            break;
    }
    RemovalOutcome outcome = run.finish();
    // Only the error is cleared; the rest of the outcome is kept.
    if (!reportsErrors())
        outcome.error.reset();
    return outcome;
}

RemovalOutcome RecordingFileRemoval::deletePermanently(const QList<RemovalTarget> &targets,
                                                       const QStringList &ignoredFolders)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_deleteCalls.append(pathsOf(targets));
    }
    RemovalOutcome outcome;
    outcome.usedTrash = false;
    const IgnoredFolders ignored(ignoredFolders);
    // Unlike moveToTrash, this goes on after an error and keeps only the first one. The mount
    // table is read again for each target.
    for (const RemovalTarget &target : targets) {
        before(target.path);
        const auto error = fails(target.path) ? std::optional(removalErrorText(target.path, EPERM, false))
                                              : deleteTree(target, mounts(), ignored, m_trashRoot);
        if (error && !outcome.error && reportsErrors())
            outcome.error = error;
    }
    return outcome;
}

PutBackResult RecordingFileRemoval::putBack(const QString &trashPath, const QString &originalPath)
{
    {
        const QMutexLocker lock(&m_mutex);
        // The call is logged before any check, so refused calls are recorded too.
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
    // For "/x" the parent comes out empty, so "/" is used instead.
    const QString parent = originalPath.left(originalPath.lastIndexOf(QLatin1Char('/')));
    if (!QDir().mkpath(parent.isEmpty() ? QStringLiteral("/") : parent))
        return PutBackResult::failed;
    // RENAME_NOREPLACE makes the rename fail with EEXIST if something appeared at the original
    // place after the check above, and that case is reported as inTheWay.
    if (::renameat2(AT_FDCWD, native(trashPath).constData(), AT_FDCWD,
                    native(originalPath).constData(), RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? PutBackResult::inTheWay : PutBackResult::failed;
    // The record is removed only after a successful rename, and the result of the removal is not
    // checked.
    QFile::remove(infoFileOf(trashPath));
    return PutBackResult::restored;
}

QString RecordingFileRemoval::infoFileOf(const QString &trashPath) const
{
    return m_trashRoot + QLatin1String("/info/") + fileName(trashPath) + QLatin1String(".trashinfo");
}

// True only when the item lies directly in files and its record, read up to 64 KiB, names the
// cleaned original path.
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

void RecordingFileRemoval::forgetUnmoved(const QString &trashPath, const QString &originalPath)
{
    const QString trash = QDir::cleanPath(trashPath);
    // Acts only when the item is absent from files. A record naming a different original is kept.
    if (trash.section(QLatin1Char('/'), 0, -2) != m_trashRoot + QLatin1String("/files") || exists(trash))
        return;
    QFile info(infoFileOf(trash));
    if (!info.open(QIODevice::ReadOnly))
        return;
    // Empty: killed as it claimed the name, before writing it, or cut off as the power went.
    const QByteArray text = info.read(64 * 1024);
    if (isEmptiedTrashInfo(text) || trashInfoPath(text) == std::optional(QDir::cleanPath(originalPath)))
        info.remove();
}

bool RecordingFileRemoval::rewriteEmptiedRecord(const QString &trashPath, const QString &originalPath,
                                                const QDateTime &deletedAt)
{
    const QString trash = QDir::cleanPath(trashPath);
    if (trash.section(QLatin1Char('/'), 0, -2) != m_trashRoot + QLatin1String("/files") || !exists(trash))
        return false;
    QFile info(infoFileOf(trash));
    // Only an emptied record is replaced. It is closed before QSaveFile takes over the same name,
    // and QSaveFile's commit swaps the new record in whole.
    if (!info.open(QIODevice::ReadOnly) || !isEmptiedTrashInfo(info.read(64 * 1024)))
        return false;
    info.close();
    QSaveFile record(info.fileName());
    return record.open(QIODevice::WriteOnly)
           && record.write(trashInfoText(QDir::cleanPath(originalPath), deletedAt)) >= 0 && record.commit();
}

// The accessors return copies taken under the lock.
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
