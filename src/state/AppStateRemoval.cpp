// The one removal step and the record it leaves in the history.
#include "state/AppState.h"

#include "state/Background.h"

namespace tidwick {

namespace {

constexpr qsizetype historyLimit = 10;

} // namespace

void AppState::discard(const QStringList &paths, std::function<void(const RemovalOutcome &)> done)
{
    const bool toTrash = m_alwaysUseTrash;
    runInBackground(
        toolPool(), this,
        [removal = m_services.removal, paths, toTrash] {
            if (!removal)
                return RemovalOutcome{{}, QStringLiteral("Nothing can be removed here."), toTrash};
            return toTrash ? removal->moveToTrash(paths) : removal->deletePermanently(paths);
        },
        std::move(done));
}

void AppState::historyEntries(const QString &summary, const QMap<QString, QString> &trashed)
{
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = now();
    entry.summary = summary;
    entry.trashed = trashed;
    addHistoryEntry(entry);
}

void AppState::addHistoryEntry(const HistoryEntry &entry)
{
    QList<HistoryEntry> entries{entry};
    for (HistoryEntry older : m_history) {
        // The Trash reuses a name once its first owner has left it: an older
        // entry must not put the new file back in place of its own.
        for (const QString &trashPath : entry.trashed)
            for (auto it = older.trashed.begin(); it != older.trashed.end();)
                it = it.value() == trashPath ? older.trashed.erase(it) : std::next(it);
        entries.append(older);
    }
    if (entries.size() > historyLimit)
        entries.resize(historyLimit);
    setHistory(entries);
}

} // namespace tidwick
