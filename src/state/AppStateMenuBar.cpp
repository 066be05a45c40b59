// The menu-bar panel's one-click sweep of every safe finding, and its undo.
#include "state/AppState.h"

#include "model/Formatters.h"

namespace tidwick {

QVariantMap AppState::menuBarTrashedMap() const
{
    QVariantMap map;
    for (auto it = m_menuBarTrashed.begin(); it != m_menuBarTrashed.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void AppState::menuBarSweep()
{
    QList<CleanupItem> items;
    for (const CleanupItem &item : allSweepItems())
        if (item.safety != Safety::review)
            items.append(item);
    if (items.isEmpty() || m_isSweeping)
        return;
    setMenuBarSweptMB(0);
    setMenuBarPhase(MenuBarPhase::sweeping);
    setIsSweeping(true);
    performSweep(items, std::nullopt, [this](const SweepOutcome &outcome) {
        setIsSweeping(false);
        setMenuBarSweptMB(megabytes(outcome.freedBytes));
        setMenuBarTrashed(outcome.trashed);
        m_menuBarHistoryUnsaved = outcome.historyUnsaved;
        m_menuBarWarnings = outcome.warnings;
        // The sweep recorded its entry at the head of the history just now.
        m_menuBarEntry = outcome.freedBytes >= 1 && !m_history.isEmpty()
                             ? std::optional<QUuid>(m_history.first().id)
                             : std::nullopt;
        // A warning is told even when nothing was freed.
        setMenuBarPhase(outcome.freedBytes >= 1 || !outcome.warnings.isEmpty() ? MenuBarPhase::done
                                                                                : MenuBarPhase::idle);
    });
}

// The same rules as the history's put back: nothing is put over something
// else, and the entry reads restored only when everything came back.
void AppState::undoMenuBarSweep()
{
    const QMap<QString, QString> pairs = m_menuBarTrashed;
    const std::optional<QUuid> entry = entryForUndo(m_history, pairs, m_menuBarEntry);
    m_menuBarEntry.reset();
    m_menuBarHistoryUnsaved = false;
    m_menuBarWarnings.clear();
    setMenuBarTrashed({});
    setMenuBarSweptMB(0);
    setMenuBarPhase(MenuBarPhase::idle);
    if (entry)
        for (const HistoryEntry &recorded : m_history)
            if (recorded.id == *entry)
                return startPutBack(entry, recorded.trashed, true);
    startPutBack(std::nullopt, pairs, true);
}

} // namespace tidwick
