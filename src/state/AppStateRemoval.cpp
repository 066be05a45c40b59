// The one removal step and the record it leaves in the history.
#include "state/AppState.h"

#include "platform/TrashVolumes.h"
#include "state/Background.h"
#include "state/FreedSpace.h"

#include <QCoreApplication>
#include <QPointer>

namespace tidwick {

void AppState::discard(const QList<RemovalTarget> &targets, std::function<void(const RemovalOutcome &)> done)
{
    const bool toTrash = m_alwaysUseTrash;
    // Each move is written down, on the disk, before it happens: if the
    // process dies midway (or the power goes), the next start still finds
    // what went to the Trash, and a move that can't be written down doesn't
    // happen.
    std::shared_ptr<MoveJournal> journal;
    if (toTrash) {
        journal = m_historyStore->openJournal(QUuid::createUuid(), now());
        m_journals.append(journal);
    }
    // The removal holds the ignore list by where each target really is,
    // whichever road it came by; it resolves the list's links itself, off
    // this thread.
    runInBackground(
        toolPool(), this,
        [removal = m_services.removal, targets, toTrash, journal, ignored = meantIgnoredFolders()] {
            if (!removal)
                return RemovalOutcome{{}, QStringLiteral("Nothing can be removed here."), toTrash, nullptr};
            if (!toTrash)
                return removal->deletePermanently(targets, ignored);
            const auto record = [&journal](const QString &from, const QString &to) { return journal->append(from, to); };
            RemovalOutcome outcome = removal->moveToTrash(targets, ignored, record, [&journal] { return journal->sync(); });
            journal->settle(outcome.trashed);
            outcome.journal = journal;
            return outcome;
        },
        [this, done = std::move(done)](const RemovalOutcome &outcome) {
            // Known for the entry the caller records next.
            for (auto it = outcome.volumes.begin(); it != outcome.volumes.end(); ++it)
                m_trashVolumes.insert(it.key(), it.value());
            done(outcome);
        });
}

void AppState::discardAndLook(const QList<RemovalTarget> &targets, const FreedSpace &before,
                              std::function<void(const RemovalOutcome &, const FreedSpace &)> done)
{
    discard(targets, [this, before, done = std::move(done)](const RemovalOutcome &outcome) {
        runInBackground(
            toolPool(), this,
            [space = before, trashed = outcome.trashed, usedTrash = outcome.usedTrash]() mutable {
                space.after(trashed, usedTrash);
                return space;
            },
            [outcome, done](const FreedSpace &after) { done(outcome, after); });
    });
}

// The journal of the removal whose moves these are: its entry takes the
// journal's id, so a journal outliving its entry is known for recorded.
std::optional<QUuid> AppState::recordedJournal(const QMap<QString, QString> &trashed)
{
    m_journals.removeIf([](const std::weak_ptr<MoveJournal> &journal) { return journal.expired(); });
    if (trashed.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < m_journals.size(); ++i) {
        const std::shared_ptr<MoveJournal> journal = m_journals.at(i).lock();
        if (journal && journal->matches(trashed)) {
            m_journals.removeAt(i);
            return journal->id();
        }
    }
    return std::nullopt;
}

void AppState::historyEntries(const QString &summary, const QMap<QString, QString> &trashed, HistorySaved saved)
{
    HistoryEntry entry;
    entry.id = recordedJournal(trashed).value_or(QUuid::createUuid());
    entry.date = now();
    entry.summary = summary;
    entry.trashed = trashed;
    if (!m_trashVolumes.isEmpty())
        for (const QString &trashPath : trashed)
            if (const auto found = m_trashVolumes.constFind(trashRootOf(trashPath)); found != m_trashVolumes.constEnd())
                entry.volumes.insert(found.key(), found.value());
    addHistoryEntry(entry, std::move(saved));
}

void AppState::addHistoryEntry(const HistoryEntry &entry, HistorySaved saved)
{
    // The Trash reuses a name once its first owner has left it: neither an
    // older entry nor the quick sweep's undo may put the new item back in
    // place of its own.
    if (!m_menuBarTrashed.isEmpty()) {
        const QList<QString> taken = entry.trashed.values();
        setMenuBarTrashed(withoutTrashPaths(m_menuBarTrashed, QSet<QString>(taken.begin(), taken.end())));
    }
    m_history = withNewEntry(entry, m_history, historyLimit);
    emit historyChanged();
    saveHistory(std::move(saved));
}

void AppState::saveHistory(HistorySaved saved)
{
    if (!saved)
        return m_historyStore->save(m_history);
    // Where nothing can be kept the window said so once: no removal says it again.
    const bool toldOnce = !m_historyProblem.isEmpty();
    // Told on the writer's thread; answered on ours, unless we are gone.
    QPointer<AppState> guard(this);
    m_historyStore->save(m_history, [guard, saved = std::move(saved), toldOnce](bool written) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, saved, written, toldOnce] {
                if (guard)
                    saved(written || toldOnce);
            },
            Qt::QueuedConnection);
    });
}

} // namespace tidwick
