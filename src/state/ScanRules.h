#pragma once

#include "model/Enums.h"
#include "model/Formatters.h"
#include "model/LargeFile.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

namespace tidwick {

// The labels the location line cycles through while a scan runs; they are
// shown, never read.
const QStringList &scanLocationPaths();

inline constexpr qint64 periodSeconds = 2'592'000;  // 30 days: the unit of file ages
inline constexpr qint64 weekSeconds = 604'800;
inline constexpr int staleFilePeriods = 12;
inline constexpr double reminderThresholdMB = 5000.0;

// Whole 30-day periods from `since` to `now`, truncated toward zero, so a
// date in the future gives a negative age.
qint64 agePeriods(const QDateTime &since, const QDateTime &now);

// The large files the overview counts: 12 or more periods old, in order.
QList<LargeFile> staleFiles(const QList<LargeFile> &files, const QDateTime &now);

// What the overview shows after a scan: "done" when anything was found.
ScanPhase phaseForFound(double foundMB);

// Seconds between two scheduled scans; none when they are off.
std::optional<qint64> scheduleInterval(ScanSchedule schedule);

// Everything the scheduled scan looks at before it starts one.
struct AutoScanCheck {
    bool hasOnboarded = false;
    ScanSchedule schedule = ScanSchedule::weekly;
    std::optional<QDateTime> lastScanAt;
    QDateTime now;
    ScanPhase phase = ScanPhase::idle;
    bool isSweeping = false;
    bool appActive = false;
    std::optional<SidebarItem> selection;
};

// A scan is due once a whole interval has passed since the last one, and
// only while nothing on screen would be pulled away from the user.
bool isAutoScanDue(const AutoScanCheck &check);

// Everything the ready-to-sweep reminder looks at.
struct ReminderCheck {
    double readyMB = 0;
    bool remindWhenReady = true;
    bool appActive = false;
    std::optional<QDateTime> remindedAt;
    std::optional<QDateTime> lastSweptAt;
};

// At most one reminder between two sweeps, only for a large amount and
// only while the application is in the background.
bool shouldRemind(const ReminderCheck &check);

} // namespace tidwick
