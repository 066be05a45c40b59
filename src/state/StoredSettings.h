#pragma once

#include "model/Enums.h"
#include "model/HistoryEntry.h"
#include "model/KeyValueStore.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace tidwick {

// The keys AppState keeps its settings under.
namespace settingsKey {
inline const QString hasOnboarded = QStringLiteral("hasOnboarded");
inline const QString onboardingStep = QStringLiteral("onboardingStep");
inline const QString scanSchedule = QStringLiteral("scanSchedule");
inline const QString remindWhenReady = QStringLiteral("remindWhenReady");
inline const QString showInMenuBar = QStringLiteral("showInMenuBar");
inline const QString alwaysUseTrash = QStringLiteral("alwaysUseTrash");
inline const QString lastSweptAt = QStringLiteral("lastSweptAt");
inline const QString lastScanAt = QStringLiteral("lastScanAt");
inline const QString remindedAt = QStringLiteral("remindedAt");
inline const QString ignoredFolders = QStringLiteral("ignoredFolders");
inline const QString sweepHistory = QStringLiteral("sweepHistory");
} // namespace settingsKey

// What AppState starts with. A value counts only when it is stored with
// its own type: the string "false" is no Boolean, a lone string no list;
// anything else gives the default.
struct StoredSettings {
    bool hasOnboarded = false;
    OnboardingStep onboardingStep = OnboardingStep::welcome;
    ScanSchedule schedule = ScanSchedule::weekly;
    bool remindWhenReady = true;
    bool showInMenuBar = true;
    bool alwaysUseTrash = true;
    std::optional<QDateTime> lastSweptAt;
    std::optional<QDateTime> lastScanAt;
    std::optional<QDateTime> remindedAt;
    QStringList ignoredFolders;  // every string as ignoreEntry keeps it, empty ones and other values dropped

    bool operator==(const StoredSettings &) const = default;
};

StoredSettings readStoredSettings(const KeyValueStore &store);

// The sweep history as the settings kept it before it moved to a store of
// its own: newest first, at most `limit` entries, empty when it does not decode.
QList<HistoryEntry> settingsHistory(const KeyValueStore &store, qsizetype limit);

// A present date is stored as a date; none removes the key.
void persistDate(KeyValueStore &store, const QString &key, const std::optional<QDateTime> &date);

} // namespace tidwick
