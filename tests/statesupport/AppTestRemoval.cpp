/*
 * Stands in for the Trash in tests: moveToTrash renames each path into the trash folder under a
 * name prefixed with a running counter, and deletePermanently removes files or whole directories.
 * Both record each call's path list and skip any path registered through failPath. Every member
 * takes one mutex, so calls from a worker thread and the test's queries interleave only a whole
 * call at a time. Only the first failure of a call names the outcome's error.
 */
#include "statesupport/AppTestRemoval.h"

#include "platform/FileInfo.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace tidwick::testing {

AppTestRemoval::AppTestRemoval(QString trashFolder) : m_trashFolder(std::move(trashFolder))
{
    // The folder is created up front because rename fails when the target's parent folder is
    // missing.
    QDir().mkpath(m_trashFolder);
}

RemovalOutcome AppTestRemoval::moveToTrash(const QStringList &paths)
{
    const std::lock_guard lock(m_mutex);
    // The paths are recorded before anything is removed, so requests() includes the paths that
    // fail.
    m_requests.append(paths);
    RemovalOutcome outcome;
    for (const QString &path : paths) {
        // The counter rises for every path, failed or not, so the name never clashes: the second
        // path "/a/b.txt" goes to "<trash>/2 b.txt".
        const QString target = m_trashFolder + QStringLiteral("/%1 %2").arg(++m_moved).arg(fileName(path));
        if (!m_failing.contains(path)
            && std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0) {
            outcome.trashed.insert(path, target);
        } else if (!outcome.error) {
            // Later failures keep the first message.
            outcome.error = QStringLiteral("“%1” couldn’t be moved to the Trash.").arg(fileName(path));
        }
    }
    return outcome;
}

RemovalOutcome AppTestRemoval::deletePermanently(const QStringList &paths)
{
    const std::lock_guard lock(m_mutex);
    m_requests.append(paths);
    RemovalOutcome outcome;
    outcome.usedTrash = false;
    for (const QString &path : paths) {
        const bool removed = !m_failing.contains(path)
                             && (isDirectory(path) ? QDir(path).removeRecursively() : QFile::remove(path));
        if (!removed && !outcome.error)
            outcome.error = QStringLiteral("“%1” couldn’t be deleted.").arg(fileName(path));
    }
    return outcome;
}

void AppTestRemoval::failPath(const QString &path)
{
    const std::lock_guard lock(m_mutex);
    m_failing.insert(path);
}

QList<QStringList> AppTestRemoval::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

} // namespace tidwick::testing
