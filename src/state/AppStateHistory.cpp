// The sweep history as the settings screen shows it, and putting an entry
// back from the Trash.
#include "state/AppState.h"

#include "platform/FileInfo.h"
#include "platform/MountTable.h"
#include "platform/TrashVolumes.h"
#include "state/Background.h"
#include "state/StoredSettings.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tidwick {

namespace {

// What the disk says of the history's entries, and the entries from behind
// its limit that take the places of damaged ones.
struct HistoryRefresh {
    QHash<QUuid, HistoryEntry::PutBackState> states;
    QList<HistoryEntry> behind;
};

qsizetype indexOf(const QList<HistoryEntry> &history, const QUuid &id)
{
    for (qsizetype i = 0; i < history.size(); ++i)
        if (history.at(i).id == id)
            return i;
    return -1;
}

// Where the drives of an entry's Trash folders are now, each looked for once.
class DriveFinder
{
public:
    explicit DriveFinder(QMap<QString, QString> volumes) : m_volumes(std::move(volumes))
    {
        if (!m_volumes.isEmpty())
            m_mounts = currentMounts();
    }

    // None for a Trash folder whose file system wasn't noted.
    std::optional<VolumePlace> find(const QString &trashPath)
    {
        const QString root = trashRootOf(trashPath);
        const auto identity = m_volumes.constFind(root);
        if (identity == m_volumes.constEnd() || !m_mounts)
            return std::nullopt;
        auto known = m_found.find(root);
        if (known == m_found.end())
            known = m_found.insert(root, findVolume(trashPath, *identity, *m_mounts));
        return *known;
    }

    // Where an item that went from `place` to `trashPath` is now, with its
    // drive wherever that is mounted: the Trash path and the place. None
    // while the drive is away.
    std::optional<std::pair<QString, QString>> whereNow(const QString &trashPath, const QString &place)
    {
        const std::optional<VolumePlace> drive = find(trashPath);
        if (!drive)
            return std::pair(trashPath, place);
        if (drive->kind == VolumePlace::Kind::away)
            return std::nullopt;
        return std::pair(drive->relocated(trashPath), drive->relocated(place));
    }

private:
    QMap<QString, QString> m_volumes;
    std::optional<MountTable> m_mounts;
    QHash<QString, VolumePlace> m_found;
};

// What an entry's row can offer, asking the disk. A drive that is away may
// still hold its items: they can be put back once it is connected.
HistoryEntry::PutBackState stateOnDisk(const HistoryEntry &entry)
{
    if (entry.restored || entry.trashed.isEmpty() || entry.volumes.isEmpty())
        return entry.putBackState();
    DriveFinder drives(entry.volumes);
    for (const QString &trashPath : entry.trashed) {
        if (trashPath.isEmpty())
            continue;
        const std::optional<VolumePlace> drive = drives.find(trashPath);
        if (drive && drive->kind == VolumePlace::Kind::away)
            return HistoryEntry::PutBackState::available;
        if (exists(drive ? drive->relocated(trashPath) : trashPath))
            return HistoryEntry::PutBackState::available;
    }
    return HistoryEntry::PutBackState::trashEmptied;
}

// A power cut shortly after a sweep keeps its moves and its entry (both
// synced) but can empty the .trashinfo files of its items: each is written
// again from the entry's pairs, so the Trash names where they came from.
void rewriteEmptiedRecords(const HistoryEntry &entry, FileRemoval &removal)
{
    if (entry.restored || entry.trashed.isEmpty() || !entry.trashed.hasTrashPaths())
        return;
    DriveFinder drives(entry.volumes);
    for (qsizetype i = 0; i < entry.trashed.size(); ++i) {
        const QString to = entry.trashed.value(i);
        if (to.isEmpty())
            continue;
        if (const auto now = drives.whereNow(to, entry.trashed.key(i)))
            removal.rewriteEmptiedRecord(now->first, now->second, entry.date);
    }
}

} // namespace

// The history at start: the store's, else what the settings held before it
// moved out (migrated, then taken out of the settings once it is safe in
// the store); the moves of runs cut short are folded in as entries once
// the Trash has been asked about them.
void AppState::loadHistory()
{
    m_historyStore = m_services.history ? m_services.history : std::make_shared<HistoryStore>(QString());
    const std::optional<QList<HistoryEntry>> stored = m_historyStore->load(historyLimit);
    if (const QString problem = m_historyStore->problem(); !problem.isEmpty())
        m_historyProblem = QStringLiteral("Tidwick can\u2019t keep its sweep history: %1 %2. Sweeps can be put back "
                                          "until it quits.")
                               .arg(abbreviatedPath(m_historyStore->folder(), m_services.env.home), problem);
    const bool migrating = !stored && store().value(settingsKey::sweepHistory).isValid();
    m_history = stored ? *stored : settingsHistory(store(), historyLimit);
    if (migrating)
        m_historyStore->save(m_history, [settings = m_services.settings](bool saved) {
            if (saved)
                settings->remove(settingsKey::sweepHistory);
        });

    // Only entries read from the store are on disk: their journals can go.
    QSet<QUuid> recorded;
    for (const HistoryEntry &entry : stored.value_or(QList<HistoryEntry>()))
        recorded.insert(entry.id);
    foldLeftJournals(recorded);
    // Apart from the fold, which it must not hold up: it reads every pair.
    if (stored && m_services.removal)
        runInBackground(toolPool(), this, [entries = *stored, removal = m_services.removal] {
            for (const HistoryEntry &entry : entries)
                rewriteEmptiedRecords(entry, *removal);
        }, [] {});
}

namespace {

// What the journals left at start hold: entries for the moves that happened,
// and how many journals couldn't be read (they stay for the next start).
struct FoldedJournals {
    QList<HistoryEntry> entries;
    qsizetype unreadable = 0;
};

// The moves of a journal that happened: those whose item is in the Trash
// with its .trashinfo, and the drives they went to. A line whose move never
// came (the run was killed between the two) leaves a .trashinfo naming an
// item still in its place: it goes, so the Trash lists no such item and the
// name is free again. A power cut can keep a move and empty its .trashinfo:
// the line, on the disk before the move, names the place again. A drive
// that is away keeps what went to it as it is, to be put back once it
// returns; one mounted elsewhere is looked at there.
HistoryEntry movesThatHappened(const LeftJournal &journal, FileRemoval *removal)
{
    HistoryEntry entry{journal.id, journal.started, QString(), TrashMap(), false};
    TrashMap::Builder moved;
    DriveFinder drives(journal.volumes);
    for (qsizetype i = 0; i < journal.moves.size(); ++i) {
        const QString from = journal.moves.key(i);
        const QString to = journal.moves.value(i);
        if (!removal || to.isEmpty())
            continue;
        if (const auto now = drives.whereNow(to, from)) {
            const auto &[there, place] = *now;
            removal->rewriteEmptiedRecord(there, place, journal.started);
            if (!removal->holds(there, place)) {
                removal->forgetUnmoved(there, place);
                continue;
            }
        }
        moved.append(journal.moves.keyBytes(i), journal.moves.valueBytes(i));
        if (drives.find(to))
            entry.volumes.insert(trashRootOf(to), journal.volumes.value(trashRootOf(to)));
    }
    entry.trashed = moved.finish();
    entry.summary = interruptedSummary(entry.trashed.size());
    return entry;
}

} // namespace

// A journal line is written before its move, so only the lines whose item
// is in the Trash with its .trashinfo are moves; a journal with none left
// holds nothing to keep. The others go once their entries are on disk, and
// stay for the next start while the history cannot be saved. One that
// can't be read stays too, and the window says so.
void AppState::foldLeftJournals(const QSet<QUuid> &recorded)
{
    runInBackground(toolPool(), this,
                    [store = m_historyStore, removal = m_services.removal, recorded] {
        FoldedJournals folded;
        for (const LeftJournal &journal : store->leftJournals(recorded, &folded.unreadable)) {
            const HistoryEntry entry = movesThatHappened(journal, removal.get());
            if (entry.trashed.isEmpty())
                store->forgetJournal(journal.id);
            else
                folded.entries.append(entry);
        }
        return folded;
    },
                    [this](const FoldedJournals &folded) {
        if (folded.unreadable > 0) {
            m_journalProblem = unreadJournalsSentence(
                folded.unreadable, abbreviatedPath(m_historyStore->folder(), m_services.env.home));
            emit journalProblemChanged();
        }
        if (folded.entries.isEmpty())
            return;
        m_history = withFoldedEntries(m_history, folded.entries, historyLimit);
        emit historyChanged();
        saveHistory({});
        for (const HistoryEntry &entry : folded.entries)
            m_historyStore->dropJournal(entry.id);
    });
}

QList<HistoryRow> AppState::historyRows() const
{
    return tidwick::historyRows(m_history, m_historyStates, m_restoreProblem, m_puttingBack, now());
}

QVariantMap AppState::restoreProblemMap() const
{
    QVariantMap map;
    for (auto it = m_restoreProblem.begin(); it != m_restoreProblem.end(); ++it)
        map.insert(entryIdText(it.key()), it.value());
    return map;
}

// Which entries still have something in the Trash is the disk's answer, so
// it is asked off the main thread and the rows follow when it comes. That
// reads every entry's pairs: one whose file turns out damaged leaves the
// history, as it would have at start, and the next whole entry the files
// hold behind the limit takes its place.
void AppState::refreshHistoryStates()
{
    const quint64 round = ++m_historyStateRound;
    runInBackground(toolPool(), this,
                    [entries = m_history, store = m_historyStore] {
        HistoryRefresh refresh;
        QList<HistoryEntry> whole;
        QSet<QUuid> have;
        for (const HistoryEntry &entry : entries) {
            refresh.states.insert(entry.id, stateOnDisk(entry));
            have.insert(entry.id);
            if (!entry.trashed.isDamaged())
                whole.append(entry);
        }
        if (whole.size() < entries.size())
            refresh.behind =
                withNewerTrashPathsCleared(whole, store->entriesBehind(have, historyLimit - whole.size()));
        return refresh;
    },
                    [this, round](const HistoryRefresh &refresh) {
        if (round != m_historyStateRound)
            return;
        QList<HistoryEntry> whole;
        std::copy_if(m_history.begin(), m_history.end(), std::back_inserter(whole),
                     [](const HistoryEntry &entry) { return !entry.trashed.isDamaged(); });
        if (whole.size() != m_history.size())
            return setHistory(whole + refresh.behind);  // which asks again
        m_historyStates = refresh.states;
        emit historyRowsChanged();
    });
}

void AppState::putBack(const HistoryEntry &entry)
{
    const qsizetype index = indexOf(m_history, entry.id);
    if (index >= 0)
        startPutBack(entry.id, m_history.at(index).trashed, false);
}

void AppState::putBack(const QString &entryId)
{
    const QUuid id = QUuid::fromString(entryId);
    const qsizetype index = indexOf(m_history, id);
    if (!id.isNull() && index >= 0)
        startPutBack(id, m_history.at(index).trashed, false);
}

// Takes its own copies: the history may change before the answer comes.
void AppState::startPutBack(std::optional<QUuid> entryId, TrashMap pairs, bool undo)
{
    if (entryId) {
        if (m_puttingBack.contains(*entryId))
            return;
        m_puttingBack.insert(*entryId);
        emit historyRowsChanged();
    }
    const qsizetype index = entryId ? indexOf(m_history, *entryId) : -1;
    const QMap<QString, QString> volumes = index >= 0 ? m_history.at(index).volumes : QMap<QString, QString>();
    const QDateTime swept = index >= 0 ? m_history.at(index).date : now();
    runInBackground(toolPool(), this,
                    [removal = m_services.removal, pairs, volumes, swept] {
        QList<PutBackResult> results;
        QList<bool> placeTaken;
        DriveFinder drives(volumes);
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            // A drive is known by its file system, wherever it is mounted now.
            const auto now = drives.whereNow(pairs.value(i), pairs.key(i));
            if (!now) {
                results.append(PutBackResult::volumeAway);
                placeTaken.append(true);
                continue;
            }
            const auto &[trashPath, place] = *now;
            // What a power cut emptied is known again before the Trash is asked.
            if (removal)
                removal->rewriteEmptiedRecord(trashPath, place, swept);
            results.append(removal ? removal->putBack(trashPath, place) : PutBackResult::failed);
            // What left the Trash without us came back only if its place holds something.
            placeTaken.append(results.last() != PutBackResult::notInTrash || partPresent(place));
        }
        return tallyPutBack(pairs, results, placeTaken);
    },
                    [this, entryId, pairs, undo](const PutBackTally &tally) {
        if (entryId && m_puttingBack.remove(*entryId))
            emit historyRowsChanged();
        finishPutBack(entryId, pairs, tally, undo);
    });
}

void AppState::finishPutBack(const std::optional<QUuid> &entryId, const TrashMap &pairs,
                             const PutBackTally &tally, bool undo)
{
    const qsizetype index = entryId ? indexOf(m_history, *entryId) : -1;
    if (index >= 0 && !m_history.at(index).trashed.isRead()) {
        // A sweep since changed the entry, and its pairs are not read yet.
        runInBackground(toolPool(), this, [pairs = m_history.at(index).trashed] { return pairs.size(); },
                        [this, entryId, pairs, tally, undo](qsizetype) { finishPutBack(entryId, pairs, tally, undo); });
        return;
    }
    const auto finished = [&] {
        if (undo || !tally.changedNothing())
            refreshVolumeFigures();
        // What the quick sweep took shows again in the review.
        if (undo)
            scanCrumbsAndDownloads();
        emit putBackFinished(entryId ? entryIdText(*entryId) : QString());
    };
    if (tally.changedNothing()) {
        // Everything had left the Trash: the entry stays as it is, and its
        // row learns that it reads as emptied now.
        if (index >= 0)
            setHistory(m_history);
        return finished();
    }
    if (index >= 0) {
        QList<HistoryEntry> entries = m_history;
        entries[index] = afterPutBack(entries.at(index), pairs, tally);
        setHistory(entries);
        QMap<QUuid, QString> problems = m_restoreProblem;
        if (const auto sentence = putBackSentence(tally))
            problems.insert(*entryId, *sentence);
        else
            problems.remove(*entryId);
        setRestoreProblem(problems);
    }
    if (!undo) {
        setAppsScannedAt(std::nullopt);
        setFilesScannedAt(std::nullopt);
        setStorageScannedAt(std::nullopt);
    }
    const QList<QString> undoable = m_menuBarTrashed.keys();
    if (std::any_of(undoable.begin(), undoable.end(), [&](const QString &path) { return pairs.contains(path); })) {
        setMenuBarTrashed({});
        setMenuBarPhase(MenuBarPhase::idle);
    }
    finished();
}

} // namespace tidwick
