/*
 * Keeps settings in memory and saves them from a background thread. The constructor reads the file
 * once and then starts the writer. Setters change the map under m_valuesMutex and bump m_changes
 * under m_queueMutex. The writer copies the whole map, replaces the file, and then raises
 * m_written to the count it saw. flush and the destructor wait on those two counters.
 */
#include "platform/SettingsStore.h"

#include "platform/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace tidwick {

QString defaultSettingsPath(const QString &bundleID)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored, so "cfg" falls back to the home folder's
    // .config.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/Tidwick/") + bundleID + QStringLiteral(".plist"));
}

SettingsStore::SettingsStore(QString path) : m_path(std::move(path))
{
    const SettingsFileState file = readSettingsFile(m_path);
    m_writePath = file.writePath;
    // A regular file that gave no values is kept, and the first write renames it aside.
    const bool unreadable = file.kind == SettingsFileState::Kind::regular && !file.values;
    m_readFailed = unreadable || file.kind == SettingsFileState::Kind::other;
    m_moveAsideFirst = unreadable;
    if (file.values)
        m_values = *file.values;
    // Started last, because the writer reads m_writePath and m_moveAsideFirst, which are set
    // above.
    m_writer = std::thread([this] { writerLoop(); });
}

SettingsStore::~SettingsStore()
{
    {
        const std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_writer.join();
}

QVariant SettingsStore::value(const QString &key) const
{
    const QMutexLocker lock(&m_valuesMutex);
    return m_values.value(key);
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    {
        const QMutexLocker lock(&m_valuesMutex);
        m_values.insert(key, value);
    }
    changed();
}

void SettingsStore::remove(const QString &key)
{
    {
        const QMutexLocker lock(&m_valuesMutex);
        m_values.remove(key);
    }
    changed();
}

void SettingsStore::flush()
{
    std::unique_lock lock(m_queueMutex);
    const quint64 wanted = m_changes;
    // Waits only for the changes counted now, so changes made later never lengthen the wait.
    m_queueChanged.wait(lock, [this, wanted] { return m_written >= wanted; });
}

void SettingsStore::changed()
{
    {
        const std::lock_guard lock(m_queueMutex);
        ++m_changes;
    }
    m_queueChanged.notify_all();
}

void SettingsStore::writerLoop()
{
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || m_written != m_changes; });
        // Reached only when stopping, so the destructor's join waits until every counted change is
        // written.
        if (m_written == m_changes)
            return;  // stopping, and everything is written
        // Later changes wait for the next round; this one writes every
        // change made so far, however many came meanwhile.
        const quint64 round = m_changes;
        lock.unlock();
        write();
        lock.lock();
        m_written = round;
        m_queueChanged.notify_all();
    }
}

void SettingsStore::write()
{
    // With no write path, the counters still advance, so flush returns even when the values stay
    // in memory.
    if (m_writePath.isEmpty())
        return;
    if (m_moveAsideFirst) {
        m_moveAsideFirst = false;
        std::rename(QFile::encodeName(m_writePath).constData(),
                    QFile::encodeName(m_writePath + QStringLiteral(".unreadable")).constData());
    }
    QVariantMap values;
    {
        const QMutexLocker lock(&m_valuesMutex);
        // Copied under the lock so that setters never wait while the file is written.
        values = m_values;
    }
    writeSettingsFile(m_writePath, values);
}

} // namespace tidwick
