#pragma once

#include "model/KeyValueStore.h"

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariantMap>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace tidwick {

// The property-list format registered with QSettings: the file is an XML
// property list whose root dictionary holds the keys. A file that is not a
// property list, or whose root is no dictionary, fails to read.
QSettings::Format propertyListSettingsFormat();

// $XDG_CONFIG_HOME/Tidwick/<bundle id>.plist (~/.config when unset).
QString defaultSettingsPath(const QString &bundleID);

// The user-defaults stand-in. Read once when opened; every change is kept
// in memory at once and written to the file in order on a thread of its
// own, so a setter never waits for the disk and a crash loses at most the
// write under way. A file that does not read leaves the store empty and is
// not touched until something is written; the first write keeps a copy of
// it beside it ("<file>.unreadable"). Safe to use from any thread.
class SettingsStore final : public KeyValueStore
{
public:
    explicit SettingsStore(QString path);
    ~SettingsStore() override;  // waits for the writes still queued
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString path() const { return m_path; }
    // The file existed but was not a readable property-list dictionary.
    bool readFailed() const { return m_readFailed; }

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

    // Returns once every change made so far is on disk (tests, shutdown).
    void flush();

private:
    struct Write {
        QString key;
        std::optional<QVariant> value;  // none removes the key
    };

    void enqueue(Write write);
    void writerLoop();

    const QString m_path;
    bool m_readFailed = false;

    mutable QMutex m_valuesMutex;
    QVariantMap m_values;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<Write> m_queue;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_writer;
};

} // namespace tidwick
