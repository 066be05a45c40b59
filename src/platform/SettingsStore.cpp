#include "platform/SettingsStore.h"

#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>

namespace tidwick {

namespace {

bool readPropertyListSettings(QIODevice &device, QSettings::SettingsMap &map)
{
    const auto root = parsePropertyList(device.readAll());
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return false;
    map = root->toMap();
    return true;
}

bool writePropertyListSettings(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray xml = toXmlPropertyList(QVariant(QVariantMap(map)));
    return !xml.isEmpty() && device.write(xml) == xml.size();
}

} // namespace

QSettings::Format propertyListSettingsFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("plist"), readPropertyListSettings, writePropertyListSettings);
    return format;
}

QString defaultSettingsPath(const QString &bundleID)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/Tidwick/") + bundleID + QStringLiteral(".plist"));
}

SettingsStore::SettingsStore(QString path) : m_path(std::move(path))
{
    QSettings settings(m_path, propertyListSettingsFormat());
    m_readFailed = settings.status() != QSettings::NoError;
    if (!m_readFailed) {
        for (const QString &key : settings.allKeys())
            m_values.insert(key, settings.value(key));
    }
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
    enqueue({key, value});
}

void SettingsStore::remove(const QString &key)
{
    {
        const QMutexLocker lock(&m_valuesMutex);
        m_values.remove(key);
    }
    enqueue({key, std::nullopt});
}

void SettingsStore::flush()
{
    std::unique_lock lock(m_queueMutex);
    m_queueChanged.wait(lock, [this] { return m_queue.empty() && !m_writing; });
}

void SettingsStore::enqueue(Write write)
{
    {
        const std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(write));
    }
    m_queueChanged.notify_all();
}

void SettingsStore::writerLoop()
{
    // The writer's own QSettings: it merges our change into what the file
    // holds now and replaces the file atomically.
    QSettings settings(m_path, propertyListSettingsFormat());
    bool keepUnreadable = m_readFailed;
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;  // stopping, and everything is written
        std::deque<Write> batch;
        batch.swap(m_queue);
        m_writing = true;
        lock.unlock();
        if (keepUnreadable) {
            // The first write replaces a file we could not read; keep a copy
            // so whatever it held is not lost.
            QFile::remove(m_path + QStringLiteral(".unreadable"));
            QFile::copy(m_path, m_path + QStringLiteral(".unreadable"));
            keepUnreadable = false;
        }
        for (const Write &write : batch) {
            if (write.value)
                settings.setValue(write.key, *write.value);
            else
                settings.remove(write.key);
        }
        settings.sync();
        lock.lock();
        m_writing = false;
        m_queueChanged.notify_all();
    }
}

} // namespace tidwick
