#pragma once

#include "model/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tidwick {

class HistoryWriter;

// The moves of one removal, written down the moment each happens, so that a
// run cut short (a crash, a kill) still leaves a record of what went to the
// Trash. The file is made on the first move and dropped when the last owner
// lets go, after the history writes queued before that: by then the moves
// are in the history, or the removal chose to record nothing.
class MoveJournal
{
public:
    MoveJournal(std::shared_ptr<HistoryWriter> writer, QString path, QUuid id, QDateTime started);
    ~MoveJournal();
    MoveJournal(const MoveJournal &) = delete;
    MoveJournal &operator=(const MoveJournal &) = delete;

    QUuid id() const { return m_id; }
    // From any thread; a journal that cannot be written records nothing
    // and the removal goes on.
    void append(const QString &from, const QString &to);
    // Whether these are exactly the moves written down.
    bool matches(const QMap<QString, QString> &moves) const;

private:
    std::shared_ptr<HistoryWriter> m_writer;
    const QString m_path;
    const QUuid m_id;
    const QDateTime m_started;
    mutable std::mutex m_mutex;
    int m_fd = -1;
    bool m_failed = false;
    qsizetype m_count = 0;
    quint64 m_digest = 0;
};

// A journal found at start: a run ended before its moves were recorded.
struct LeftJournal {
    QUuid id;
    QDateTime started;
    TrashMap moves;
};

// Where the sweep history lives, apart from the settings so that its size
// never endangers or slows them: in its folder, a small index of the entries
// and one file of pairs per entry that moved anything, written only when
// that entry's pairs change, and the journals of removals under way. Every
// write runs in order on a thread of its own and replaces its file whole.
// A store without a folder keeps nothing.
class HistoryStore
{
public:
    explicit HistoryStore(QString folder);
    ~HistoryStore();  // finishes the writes queued
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    QString folder() const { return m_folder; }

    // The stored entries, newest first, at most `limit`; none when no
    // history was ever stored here. An index or pairs file that does not
    // read gives an empty history, as one undecodable entry always has.
    std::optional<QList<HistoryEntry>> load(qsizetype limit);

    // Makes `entries` the stored history; pairs are written only for
    // entries whose pairs changed. `written` runs on the writer's thread
    // once all of it is on disk, never when a write failed.
    void save(const QList<HistoryEntry> &entries, std::function<void()> written = {});

    // A journal for one removal's moves, starting now.
    std::shared_ptr<MoveJournal> openJournal(const QUuid &id, const QDateTime &started);
    // Journals of runs that ended before recording their moves. A journal
    // whose entry is among `recorded` was recorded after all: it goes.
    QList<LeftJournal> leftJournals(const QSet<QUuid> &recorded);
    // Removes a journal after the writes queued before it.
    void dropJournal(const QUuid &id);

    // Returns once everything queued so far is done.
    void flush();

private:
    const QString m_folder;
    std::shared_ptr<HistoryWriter> m_writer;
};

// $XDG_STATE_HOME/Tidwick/<bundle id>.history (~/.local/state when unset).
QString defaultHistoryFolder(const QString &bundleID);

} // namespace tidwick
