/*
 * Timing and threshold rules for scanning: file ages in 30-day periods, which large files count as
 * stale, the phase after a scan, when a scheduled scan is due and when to remind about a ready
 * sweep. The two checks read plain snapshot structs, so callers gather the state and these
 * functions decide without side effects.
 */
#include "state/ScanRules.h"

namespace tidwick {

const QStringList &scanLocationPaths()
{
    static const QStringList paths{
        QStringLiteral("~/Library/Caches"),
        QStringLiteral("~/Library/Logs"),
        QStringLiteral("~/Library/Developer/Xcode/DerivedData"),
        QStringLiteral("~/Library/Application Support"),
        QStringLiteral("~/Library/Preferences"),
        QStringLiteral("~/.npm/_cacache"),
        QStringLiteral("~/Library/Developer/CoreSimulator"),
        QStringLiteral("~/Downloads"),
        QStringLiteral("~/Movies"),
        QStringLiteral("~/Documents"),
        QStringLiteral("~/Library/Application Support/MobileSync/Backup"),
    };
    return paths;
}

// For example, 45 days is 3,888,000 seconds, which divided by 2,592,000 gives 1 period.
qint64 agePeriods(const QDateTime &since, const QDateTime &now)
{
    // Division truncates toward zero in both directions.
    return since.secsTo(now) / periodSeconds;
}

QList<LargeFile> staleFiles(const QList<LargeFile> &files, const QDateTime &now)
{
    QList<LargeFile> stale;
    for (const LargeFile &file : files)
        if (agePeriods(file.since, now) >= staleFilePeriods)
            stale.append(file);
    return stale;
}

ScanPhase phaseForFound(double foundMB)
{
    return foundMB > 0 ? ScanPhase::done : ScanPhase::empty;
}

std::optional<qint64> scheduleInterval(ScanSchedule schedule)
{
    switch (schedule) {
    case ScanSchedule::weekly:
        return weekSeconds;
    case ScanSchedule::monthly:
        // A monthly schedule uses the 30-day period, not calendar months.
        return periodSeconds;
    case ScanSchedule::off:
        break;
    }
    return std::nullopt;
}

// Each test can refuse on its own. A missing lastScanAt passes the interval test, so a first
// scheduled scan starts right away. For example, weekly with the last scan 6 days ago is
// 518,400,000 ms, under 604,800,000, so not due.
bool isAutoScanDue(const AutoScanCheck &check)
{
    if (!check.hasOnboarded)
        return false;
    const auto interval = scheduleInterval(check.schedule);
    if (!interval)
        return false;
    if (check.lastScanAt && check.lastScanAt->msecsTo(check.now) < *interval * 1000)
        return false;
    if (check.phase == ScanPhase::scanning || check.phase == ScanPhase::success)
        return false;
    if (check.isSweeping)
        return false;
    // No selection counts as the overview. An app in the background passes this last test whatever
    // is shown.
    const SidebarItem shown = check.selection.value_or(SidebarItem::overview);
    return !check.appActive || (shown != SidebarItem::sweep && shown != SidebarItem::developer);
}

bool shouldRemind(const ReminderCheck &check)
{
    // Needs reminders on, at least 5000 MB ready and the app in the background. If the user has
    // never been reminded, that is enough.
    if (!check.remindWhenReady || check.readyMB < reminderThresholdMB || check.appActive)
        return false;
    if (!check.remindedAt)
        return true;
    // No sweep since the last reminder: the user has heard about it.
    return check.lastSweptAt && *check.remindedAt <= *check.lastSweptAt;
}

} // namespace tidwick
