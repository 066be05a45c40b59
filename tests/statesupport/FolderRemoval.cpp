#include "statesupport/FolderRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tidwick::testing {

FolderRemoval::FolderRemoval(QString trashFolder) : m_trashFolder(std::move(trashFolder))
{
    QDir().mkpath(m_trashFolder);
}

void FolderRemoval::failPath(const QString &path, bool silently)
{
    const QMutexLocker lock(&m_mutex);
    m_failing.insert(path);
    if (silently)
        m_silent.insert(path);
}

void FolderRemoval::noteFailure(RemovalOutcome &outcome, const QString &path) const
{
    const QMutexLocker lock(&m_mutex);
    // A silent failure leaves the error empty, so a test can check a path that stays without any
    // report.
    if (!outcome.error && !m_silent.contains(path))
        outcome.error = QStringLiteral("“%1” is in use.").arg(QFileInfo(path).fileName());
}

int FolderRemoval::calls() const
{
    const QMutexLocker lock(&m_mutex);
    return m_calls;
}

bool FolderRemoval::fails(const QString &path) const
{
    const QMutexLocker lock(&m_mutex);
    return m_failing.contains(path);
}

RemovalOutcome FolderRemoval::moveToTrash(const QStringList &paths)
{
    {
        const QMutexLocker lock(&m_mutex);
        // Counts calls, not paths.
        ++m_calls;
    }
    RemovalOutcome outcome;
    for (const QString &path : paths) {
        QString target = m_trashFolder + QLatin1Char('/') + QFileInfo(path).fileName();
        // The name is numbered until it is free: a second "a.txt" becomes "2-a.txt", a third
        // "3-a.txt".
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = m_trashFolder + QLatin1Char('/') + QString::number(n) + QLatin1Char('-')
                     + QFileInfo(path).fileName();
        // A marked path short-circuits the rename, so it never moves.
        if (fails(path) || !QFile::rename(path, target)) {
            noteFailure(outcome, path);
            continue;
        }
        outcome.trashed.insert(path, target);
    }
    return outcome;
}

RemovalOutcome FolderRemoval::deletePermanently(const QStringList &paths)
{
    {
        const QMutexLocker lock(&m_mutex);
        ++m_calls;
    }
    RemovalOutcome outcome;
    outcome.usedTrash = false;
    for (const QString &path : paths) {
        if (fails(path) || !QFile::remove(path))
            noteFailure(outcome, path);
    }
    return outcome;
}

} // namespace tidwick::testing
