/*
 * Turns the one AppState into the panel's texts, flags and actions. setState connects the state's
 * change signals to the single `changed` signal, so any of them makes the view re-read every
 * property. Each getter reads the state when asked and falls back to an empty or neutral value
 * when there is no state. Because both pointers are QPointers, a deleted object reads as null. The
 * invokable methods hand the button, undo and window rows back to AppState and WindowOpener.
 */
#include "app/MenuBarPanelModel.h"

#include "app/Formatting.h"
#include "app/WindowOpener.h"
#include "model/Formatters.h"
#include "state/AppState.h"

namespace tidwick {

MenuBarPanelModel::MenuBarPanelModel(QObject *parent) : QObject(parent) {}

void MenuBarPanelModel::setState(AppState *state)
{
    if (m_state == state)
        return;
    // Disconnecting first keeps the old state from still firing `changed` after the switch.
    if (m_state)
        m_state->disconnect(this);
    m_state = state;
    if (state)
        follow(state);
    // Emitted also when the state becomes null, so the view drops the texts of the old one.
    emit changed();
}

void MenuBarPanelModel::setWindows(WindowOpener *windows)
{
    if (m_windows == windows)
        return;
    m_windows = windows;
    emit changed();
}

void MenuBarPanelModel::follow(AppState *state)
{
    // Properties refresh only on these signals, so a new property must read values whose changes
    // arrive with one of them.
    for (auto signal : {&AppState::lastSweptTextChanged, &AppState::diskChanged,
                        &AppState::scannedAtChanged, &AppState::sweepReviewChanged,
                        &AppState::scanPhaseChanged, &AppState::isSweepingChanged,
                        &AppState::alwaysUseTrashChanged, &AppState::menuBarSweptMBChanged,
                        &AppState::menuBarTrashedChanged, &AppState::menuBarPhaseChanged})
        connect(state, signal, this, &MenuBarPanelModel::changed);
}

QString MenuBarPanelModel::lastSweptText() const
{
    return m_state ? m_state->lastSweptText() : QString();
}

QString MenuBarPanelModel::volumeName() const
{
    return m_state ? m_state->disk().volumeName : QString();
}

QString MenuBarPanelModel::diskText() const
{
    if (!m_state)
        return {};
    const DiskUsage &disk = m_state->disk();
    // Free space comes before the total, both formatted by gigabytesOfBytes.
    return gigabytesOfBytes(double(disk.freeBytes)) + QStringLiteral(" free of ")
           + gigabytesOfBytes(double(disk.totalBytes));
}

double MenuBarPanelModel::usedShare() const
{
    if (!m_state)
        return 0;
    // The total is passed first and the free space second.
    return tidwick::usedShare(double(m_state->disk().totalBytes), double(m_state->disk().freeBytes));
}

bool MenuBarPanelModel::isReady() const
{
    // A finished scan alone is not enough: a scan that found 0 MB reads as not ready, and the
    // title then says there is nothing to sweep.
    return m_state && m_state->scannedAt().has_value() && m_state->readyMB() > 0;
}

bool MenuBarPanelModel::isScanning() const
{
    return m_state && m_state->scanPhase() == ScanPhase::scanning;
}

QString MenuBarPanelModel::title() const
{
    // Scanning is checked first, so a rescan over earlier findings shows the searching title
    // rather than the old amount.
    if (isScanning())
        return QStringLiteral("Looking around…");
    if (isReady())
        return megabytesText(m_state->readyMB()) + QStringLiteral(" ready to sweep");
    // Reached only when not ready, so a recorded scan here found nothing.
    if (!m_state || !m_state->scannedAt())
        return QStringLiteral("Not scanned yet");
    return QStringLiteral("Nothing to sweep");
}

QString MenuBarPanelModel::detail() const
{
    if (isReady() || isScanning())
        return QStringLiteral("Caches, old logs and installers. All safe.");
    return QStringLiteral("Scan to see what’s safe to sweep.");
}

QString MenuBarPanelModel::buttonTitle() const
{
    return isReady() ? QStringLiteral("Sweep") : QStringLiteral("Scan");
}

bool MenuBarPanelModel::buttonEnabled() const
{
    // Disabled while scanning or sweeping, and also when there is no state.
    return m_state && !isScanning() && !m_state->isSweeping();
}

QString MenuBarPanelModel::sweepingDetail() const
{
    if (m_state && m_state->alwaysUseTrash())
        return QStringLiteral("Moving items to the Trash");
    return QStringLiteral("Deleting items");
}

QString MenuBarPanelModel::doneTitle() const
{
    // Reads as zero freed when there is no state.
    const double swept = m_state ? m_state->menuBarSweptMB() : 0;
    return QStringLiteral("All swept! ") + megabytesText(swept) + QStringLiteral(" freed.");
}

QString MenuBarPanelModel::doneDetail() const
{
    // canUndo, meaning items were trashed, chooses between the Trash wording and the deleted
    // wording.
    const QString detail =
        canUndo() ? QStringLiteral("It’s in the Trash if you need it.") : QStringLiteral("Deleted for good.");
    if (!m_state)
        return detail;
    // A folder left in the Trash with a mount inside: told before "It's in
    // the Trash" can be taken as leave to empty it.
    const QString warning = m_state->menuBarWarning();
    // A warning goes before the detail, joined by one space. withHistoryUnsaved then gets the
    // unsaved-history flag.
    return withHistoryUnsaved(warning.isEmpty() ? detail : warning + QLatin1Char(' ') + detail,
                              m_state->menuBarHistoryUnsaved());
}

bool MenuBarPanelModel::canUndo() const
{
    return m_state && !m_state->menuBarTrashed().isEmpty();
}

void MenuBarPanelModel::sweepOrScan(bool ready)
{
    if (!m_state)
        return;
    // `ready` comes from the view as it last drew the card, not from isReady now, so a click does
    // what the button said even if the state moved on.
    if (ready)
        m_state->menuBarSweep();
    else
        m_state->startScan(false);
}

void MenuBarPanelModel::undo()
{
    if (m_state)
        m_state->undoMenuBarSweep();
}

void MenuBarPanelModel::openMainWindow()
{
    // Without a window opener nothing happens, not even putting the panel away.
    if (!m_windows)
        return;
    m_windows->open(QStringLiteral("main"));
    m_windows->closeWindow(QStringLiteral("panel"));
}

void MenuBarPanelModel::openMainWindowAt(SidebarItem item)
{
    // Before onboarding the selection is left as it is, and only the window comes up.
    if (m_state && m_state->hasOnboarded())
        m_state->setSelection(item);
    openMainWindow();
}

} // namespace tidwick
