#pragma once

#include "model/HistoryEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tidwick {

// The history store's one thread: tasks run in the order they were posted.
// What it knows of the files lives on that thread only. Shared by the store
// and its journals, so a journal let go after the store still has its file
// dropped.
class HistoryWriter
{
public:
    explicit HistoryWriter(QString folder);
    ~HistoryWriter();  // runs what is queued, then stops
    HistoryWriter(const HistoryWriter &) = delete;
    HistoryWriter &operator=(const HistoryWriter &) = delete;

    const QString &folder() const { return m_folder; }
    void post(std::function<void()> task);
    void runAndWait(const std::function<void()> &task);

    // Writer-thread state: each entry's pairs as last written, and its file.
    struct Stored {
        TrashMap pairs;
        QString file;
    };
    QHash<QUuid, Stored> stored;
    quint64 nextGeneration = 1;

    // The newest history waiting to be written, and who waits for it.
    struct PendingSave {
        QList<HistoryEntry> entries;
        QList<std::function<void()>> written;
    };
    // Keeps only the newest of the saves not yet begun; true when a task
    // must be posted for it.
    bool queueSave(const QList<HistoryEntry> &entries, std::function<void()> written);
    PendingSave takeSave();

private:
    void run();

    const QString m_folder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    std::optional<PendingSave> m_save;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tidwick
