// The sweep history as the settings screen shows it, and putting an entry
// back from the Trash.
#include "state/AppState.h"

#include "state/Background.h"

namespace tidwick {

namespace {

qsizetype indexOf(const QList<HistoryEntry> &history, const QUuid &id)
{
    for (qsizetype i = 0; i < history.size(); ++i)
        if (history.at(i).id == id)
            return i;
    return -1;
}

} // namespace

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
// it is asked off the main thread and the rows follow when it comes.
void AppState::refreshHistoryStates()
{
    const quint64 round = ++m_historyStateRound;
    runInBackground(toolPool(), this,
                    [entries = m_history] {
        QHash<QUuid, HistoryEntry::PutBackState> states;
        for (const HistoryEntry &entry : entries)
            states.insert(entry.id, entry.putBackState());
        return states;
    },
                    [this, round](const QHash<QUuid, HistoryEntry::PutBackState> &states) {
        if (round != m_historyStateRound)
            return;
        m_historyStates = states;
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
void AppState::startPutBack(std::optional<QUuid> entryId, QMap<QString, QString> pairs, bool undo)
{
    if (entryId) {
        if (m_puttingBack.contains(*entryId))
            return;
        m_puttingBack.insert(*entryId);
        emit historyRowsChanged();
    }
    runInBackground(toolPool(), this,
                    [removal = m_services.removal, pairs] {
        QList<PutBackResult> results;
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            results.append(removal ? removal->putBack(it.value(), it.key()) : PutBackResult::failed);
        return results;
    },
                    [this, entryId, pairs, undo](const QList<PutBackResult> &results) {
        if (entryId && m_puttingBack.remove(*entryId))
            emit historyRowsChanged();
        finishPutBack(entryId, pairs, tallyPutBack(pairs, results), undo);
    });
}

void AppState::finishPutBack(const std::optional<QUuid> &entryId, const QMap<QString, QString> &pairs,
                             const PutBackTally &tally, bool undo)
{
    const qsizetype index = entryId ? indexOf(m_history, *entryId) : -1;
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
