// The settings: each setter stores the value (telling readers only when it
// changed) and writes it to the store on every assignment.
#include "state/AppState.h"

#include "model/PropertyChange.h"
#include "state/StoredSettings.h"

namespace tidwick {

// Every setter here runs the same two steps in this order: update the held value through
// changeProperty, then write to the store whatever the value now is.
void AppState::setHasOnboarded(bool value)
{
    changeProperty(this, m_hasOnboarded, value, &AppState::hasOnboardedChanged);
    store().setValue(settingsKey::hasOnboarded, value);
}

void AppState::setOnboardingStep(OnboardingStep value)
{
    changeProperty(this, m_onboardingStep, value, &AppState::onboardingStepChanged);
    // The enum goes to the store as its raw value from toRawValue, not as the enum itself.
    store().setValue(settingsKey::onboardingStep, toRawValue(value));
}

void AppState::setLastSweptAt(std::optional<QDateTime> value)
{
    changeProperty(this, m_lastSweptAt, value, &AppState::lastSweptAtChanged);
    persistDate(store(), settingsKey::lastSweptAt, value);
}

void AppState::setSchedule(ScanSchedule value)
{
    changeProperty(this, m_schedule, value, &AppState::scheduleChanged);
    store().setValue(settingsKey::scanSchedule, toRawValue(value));
}

void AppState::setRemindWhenReady(bool value)
{
    // The counter goes up on every call, even when the value is unchanged, so it counts how many
    // times a choice was made, not how many times the setting changed.
    ++m_reminderChoices;
    assignRemindWhenReady(value);
}

// This is the store-and-notify step that setRemindWhenReady counts before calling; other callers
// can use it directly without adding to m_reminderChoices.
void AppState::assignRemindWhenReady(bool value)
{
    changeProperty(this, m_remindWhenReady, value, &AppState::remindWhenReadyChanged);
    store().setValue(settingsKey::remindWhenReady, value);
}

void AppState::setShowInMenuBar(bool value)
{
    changeProperty(this, m_showInMenuBar, value, &AppState::showInMenuBarChanged);
    store().setValue(settingsKey::showInMenuBar, value);
}

void AppState::setAlwaysUseTrash(bool value)
{
    changeProperty(this, m_alwaysUseTrash, value, &AppState::alwaysUseTrashChanged);
    store().setValue(settingsKey::alwaysUseTrash, value);
}

void AppState::setLastScanAt(std::optional<QDateTime> value)
{
    changeProperty(this, m_lastScanAt, value, &AppState::lastScanAtChanged);
    persistDate(store(), settingsKey::lastScanAt, value);
}

void AppState::setRemindedAt(std::optional<QDateTime> value)
{
    changeProperty(this, m_remindedAt, value, &AppState::remindedAtChanged);
    persistDate(store(), settingsKey::remindedAt, value);
}

void AppState::setIgnoredFolders(const QStringList &folders)
{
    // The old list has to be copied before changeProperty overwrites m_ignoredFolders, so that
    // ignoredFoldersDidChange receives the list as it was before.
    const QStringList old = m_ignoredFolders;
    // The argument goes through ignoreEntries first, and the store gets that processed list from
    // m_ignoredFolders, not the raw folders.
    changeProperty(this, m_ignoredFolders, ignoreEntries(folders), &AppState::ignoredFoldersChanged);
    store().setValue(settingsKey::ignoredFolders, m_ignoredFolders);
    ignoredFoldersDidChange(old);
}

void AppState::setHistory(QList<HistoryEntry> entries)
{
    // Unlike the other setters, this one skips changeProperty, so historyChanged is emitted even
    // for an identical list, and every listener of historyChanged runs again.
    m_history = std::move(entries);
    emit historyChanged();
    saveHistory({});
}

} // namespace tidwick
