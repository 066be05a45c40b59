/*
 * Records each ShowItems or ShowFolders call from the bus under a mutex, so the test thread reads
 * copies of the URI lists and startup ids while a serving thread appends.
 */
#include "support/FakeFileManager.h"

#include <QMutexLocker>

namespace tidwick::testing {

QList<QStringList> FakeFileManager::shown() const
{
    const QMutexLocker lock(&m_mutex);
    return m_shown;
}

QStringList FakeFileManager::startupIds() const
{
    const QMutexLocker lock(&m_mutex);
    return m_startupIds;
}

void FakeFileManager::ShowItems(const QStringList &uris, const QString &startupId)
{
    remember(uris, startupId);
}

void FakeFileManager::ShowFolders(const QStringList &uris, const QString &startupId)
{
    remember(uris, startupId);
}

void FakeFileManager::remember(const QStringList &uris, const QString &startupId)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_shown.append(uris);
        m_startupIds.append(startupId);
    }
    // The signal is sent after the lock is released, so a connected slot may call shown() without
    // deadlocking.
    emit called();
}

} // namespace tidwick::testing
