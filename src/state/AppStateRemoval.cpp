// The one removal step and the record it leaves in the history.
#include "state/AppState.h"

#include "state/Background.h"

namespace tidwick {

namespace {

constexpr qsizetype historyLimit = 10;

} // namespace

void AppState::discard(const QList<RemovalTarget> &targets, std::function<void(const RemovalOutcome &)> done)
{
    const bool toTrash = m_alwaysUseTrash;
    runInBackground(
        toolPool(), this,
        [removal = m_services.removal, targets, toTrash] {
            if (!removal)
                return RemovalOutcome{{}, QStringLiteral("Nothing can be removed here."), toTrash};
            return toTrash ? removal->moveToTrash(targets) : removal->deletePermanently(targets);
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
    // The Trash reuses a name once its first owner has left it: neither an
    // older entry nor the quick sweep's undo may put the new item back in
    // place of its own.
    const QList<QString> taken = entry.trashed.values();
    setMenuBarTrashed(withoutTrashPaths(m_menuBarTrashed, QSet<QString>(taken.begin(), taken.end())));
    setHistory(withNewEntry(entry, m_history, historyLimit));
}

} // namespace tidwick
