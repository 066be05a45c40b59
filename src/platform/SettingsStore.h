#pragma once

#include "model/KeyValueStore.h"

#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tidwick {

// $XDG_CONFIG_HOME/Tidwick/<bundle id>.plist (~/.config when unset).
QString defaultSettingsPath(const QString &bundleID);

// The user-defaults stand-in: an XML property list whose root dictionary
// holds the keys. Read once when opened, without blocking and only from a
// regular file (or a link to one); every change is kept in memory at once
// and the whole file is replaced on a thread of its own, so a setter never
// waits for the disk and a crash never leaves half a file. A file that does
// not read leaves the store empty and is not touched until something is
// written; the first write moves it aside ("<file>.unreadable"). Anything
// else at the path (a FIFO, a device, a folder) is left alone for good: the
// values then live in memory only. Safe to use from any thread.
class SettingsStore final : public KeyValueStore
{
public:
    explicit SettingsStore(QString path);
    ~SettingsStore() override;  // waits for the writes still queued
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString path() const { return m_path; }
    // Something was at the path but gave no property-list dictionary.
    bool readFailed() const { return m_readFailed; }

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

    // Returns once every change made so far is on disk (tests, shutdown).
    void flush();

private:
    void changed();
    void writerLoop();
    void write();

    const QString m_path;
    QString m_writePath;  // empty: never written
    bool m_readFailed = false;
    bool m_moveAsideFirst = false;  // the file did not read: keep it beside the new one

    mutable QMutex m_valuesMutex;
    QVariantMap m_values;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    quint64 m_changes = 0;  // changes made, and how many of them are written
    quint64 m_written = 0;
    bool m_stopping = false;
    std::thread m_writer;
};

} // namespace tidwick
