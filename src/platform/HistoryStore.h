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

// The moves of one removal, each written down and put on the disk before
// it happens, so that a run cut short (a crash, a kill, a power cut) still
// leaves a record of what went to the Trash; a move written down that did
// not happen is sorted out when the journal is read back, and a path
// written again (a retry under another name, a move taken back) names
// where it went last. The file is made on the first move and locked while
// the store's folder is, so no other start ever finds it unlocked (starts
// look for journals under that lock); it is dropped when the last owner
// lets go, after the history writes queued before that, only if the moves
// are in the history on disk by then or none happened.
class MoveJournal
{
public:
    MoveJournal(std::shared_ptr<HistoryWriter> writer, QString path, QUuid id, QDateTime started);
    ~MoveJournal();
    MoveJournal(const MoveJournal &) = delete;
    MoveJournal &operator=(const MoveJournal &) = delete;

    QUuid id() const { return m_id; }
    // From any thread, before the move (`to` empty: the item is not in the
    // Trash after all). Whether the line is written to the file; once one
    // could not be, none is. A store without a folder keeps nothing and
    // wants nothing kept: true. The line reaches the disk at the next sync.
    // Before the first line into a Trash at a mount's top, its drive is
    // written down (see volumeIdentity), so the drive's moves are known
    // again wherever it is mounted next, or kept while it is away.
    bool append(const QString &from, const QString &to);
    // Puts every line written so far on the disk (the file's name too):
    // whether they are there. Once they could not be, no line is written.
    bool sync();
    // The moves that really happened, once the removal is over.
    void settle(const QMap<QString, QString> &moves);
    // Whether these are exactly the moves settled.
    bool matches(const QMap<QString, QString> &moves) const;

private:
    std::shared_ptr<HistoryWriter> m_writer;
    const QString m_path;
    const QUuid m_id;
    const QDateTime m_started;
    mutable std::mutex m_mutex;
    int m_fd = -1;
    bool m_failed = false;
    bool m_named = false;   // the file's name is on the disk
    bool m_pending = false; // lines written since the last sync
    bool m_settled = false;
    qint64 m_written = 0;
    QSet<QString> m_trashes;  // the Trash folders at a mount's top whose drive was looked up
    qsizetype m_count = 0;
    quint64 m_digest = 0;
};

// A journal found at start: a run ended before its moves were recorded.
struct LeftJournal {
    QUuid id;
    QDateTime started;
    TrashMap moves;
    // The drive of each Trash folder at a mount's top the moves went to,
    // where it could be named (as HistoryEntry::volumes).
    QMap<QString, QString> volumes = {};
};

// Where the sweep history lives, apart from the settings so that its size
// never endangers or slows them: in its folder, a small index of the entries
// and one file of pairs per entry that moved anything, written only when
// that entry's pairs change, and the journals of removals under way. Every
// write runs in order on a thread of its own and replaces its file whole.
// Two processes may share the folder (two sessions of one user): each save
// holds a lock on the folder, reads the index again and keeps the other's
// entries. A store without a folder keeps nothing.
class HistoryStore
{
public:
    // The largest pairs file read or written: one sweep of some six million files.
    static constexpr qint64 defaultPairsCap = 1024ll * 1024 * 1024;

    explicit HistoryStore(QString folder, qint64 pairsCap = defaultPairsCap);
    ~HistoryStore();  // finishes the writes queued
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    QString folder() const { return m_folder; }
    // Why nothing can be kept in the folder, as the end of a sentence that
    // names it; empty when it is the user's own (a link there is followed
    // to such a folder, as dotfile setups make). The store then keeps nothing.
    QString problem() const;

    // The stored entries, newest first, at most `limit`; none when no
    // history was ever stored here. Damage stays with its own entry: one
    // whose pairs file is missing, changed or cut short is left out and its
    // file set aside (renamed, never deleted), and takes no place of the
    // `limit`; an index that does not read is set aside with every pairs
    // file. Entries past the limit stay in the files until the next save.
    std::optional<QList<HistoryEntry>> load(qsizetype limit);

    // Where entries loaded turn out damaged once their pairs are read: the
    // next whole ones of the index behind the load's limit, in its order,
    // but for `have`; at most `count`. Their pairs are read here, so never
    // on the main thread; damage found goes aside as at load.
    QList<HistoryEntry> entriesBehind(const QSet<QUuid> &have, qsizetype count);

    // Makes `entries` the stored history, with the entries another process
    // stored meanwhile; pairs are written only for entries whose pairs
    // changed. `done` runs on the writer's thread once it is all on disk
    // (true), or once it failed (false: the files still hold the history
    // before). An entry whose pairs are over the cap fails the save.
    void save(const QList<HistoryEntry> &entries, std::function<void(bool saved)> done = {});

    // A journal for one removal's moves, starting now.
    std::shared_ptr<MoveJournal> openJournal(const QUuid &id, const QDateTime &started);
    // Journals of runs that ended before recording their moves. A journal
    // whose entry is among `recorded` (read from the files) was recorded
    // after all: it goes. One that can't be read stays for the next start,
    // counted in `unreadable`.
    QList<LeftJournal> leftJournals(const QSet<QUuid> &recorded, qsizetype *unreadable = nullptr);
    // Removes a journal once its entry is on disk (after the writes queued
    // before); while the history could not be saved, it stays for the next start.
    void dropJournal(const QUuid &id);
    // Removes a left journal none of whose moves happened.
    void forgetJournal(const QUuid &id);

    // Returns once everything queued so far is done.
    void flush();

private:
    const QString m_folder;
    std::shared_ptr<HistoryWriter> m_writer;
};

// $XDG_STATE_HOME/Tidwick/<bundle id>.history (~/.local/state when unset).
QString defaultHistoryFolder(const QString &bundleID);

} // namespace tidwick
