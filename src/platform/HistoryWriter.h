#pragma once

#include "model/HistoryEntry.h"
#include "platform/AtomicFile.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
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
    HistoryWriter(QString folder, qint64 pairsCap);
    ~HistoryWriter();  // runs what is queued, then stops
    HistoryWriter(const HistoryWriter &) = delete;
    HistoryWriter &operator=(const HistoryWriter &) = delete;

    // Where the files go, once the writer's thread has looked: the folder
    // given, with a link there followed to a folder of the user's own;
    // empty when none was given or it leads elsewhere (`problem` says why).
    const QString &folder() const { return m_place.get().path; }
    const QString &problem() const { return m_place.get().problem; }
    // The largest pairs file read or written, and the largest journal.
    const qint64 pairsCap;
    void post(std::function<void()> task);
    void runAndWait(const std::function<void()> &task);

    // Writer-thread state. Each of our entries as the files held it when we
    // last read or wrote them, and its pairs file: what another writer did
    // since shows against it. Only entries the last successful read or save
    // put on disk are here.
    struct Stored {
        HistoryEntry entry;
        QString file;      // empty when the entry moved nothing
        qint64 bytes = 0;  // the file's size and modification time, as the index holds them
        QString modified;
    };
    QHash<QUuid, Stored> stored;
    // Every entry this process ever had: one of them missing from a save
    // was dropped here, while an entry never seen is another writer's.
    QSet<QUuid> seen;
    qsizetype limit = -1;  // the most entries kept; none until a load says
    // Index entries the last load left behind its limit, in the index's
    // order: where one of ours turns out damaged, the next whole one of
    // these takes its place, on disk and in the application.
    QList<QJsonValue> behind;

    // The newest history waiting to be written, and who waits for it.
    using Written = std::function<void(bool saved)>;
    struct PendingSave {
        QList<HistoryEntry> entries;
        QList<Written> written;
    };
    // Keeps only the newest of the saves not yet begun; true when a task
    // must be posted for it.
    bool queueSave(const QList<HistoryEntry> &entries, Written written);
    PendingSave takeSave();

private:
    void run();

    const QString m_given;
    std::promise<OwnFolder> m_placed;
    std::shared_future<OwnFolder> m_place = m_placed.get_future().share();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    std::optional<PendingSave> m_save;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tidwick
