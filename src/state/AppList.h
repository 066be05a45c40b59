#pragma once

#include "model/Enums.h"
#include "model/Formatters.h"
#include "model/InstalledApp.h"

#include <QCollator>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace tidwick {

// The rules of the uninstaller's list: which applications the search
// shows, in which order, which one the detail panel shows, and what
// removing it would take away.

// A scan that ended less than 300 s before `now` (or in the future) is
// recent enough to reuse.
bool scannedRecently(const std::optional<QDateTime> &scannedAt, const QDateTime &now);

// The search text as it is matched: spaces and tabs trimmed from both
// ends (line breaks stay), lower-cased.
QString normalizedAppQuery(const QString &query);
// Only the name is searched, as a plain substring.
bool matchesAppQuery(const InstalledApp &app, const QString &normalizedQuery);

// Whole days since the application was last used, truncated toward zero;
// the largest number when it was never used.
qint64 wholeDaysSinceUse(const InstalledApp &app, const QDateTime &now);

// "Comes before" for one of the three orders. By name the locale's own
// comparison, case-insensitive, with runs of digits compared by value.
class AppOrder
{
public:
    AppOrder(AppSort sort, QDateTime now, const QLocale &locale = QLocale());
    bool operator()(const InstalledApp &a, const InstalledApp &b) const;

private:
    AppSort m_sort;
    QDateTime m_now;
    std::shared_ptr<const QCollator> m_collator;
};

// The applications the search lets through, in a stable sort by `sort`:
// equal keys keep their order in `apps`.
QList<InstalledApp> visibleApps(const QList<InstalledApp> &apps, const QString &query, AppSort sort,
                                const QDateTime &now, const QLocale &locale = QLocale());

// Where an application appended to `apps` lands in its visible list: after
// every application that it does not come before.
qsizetype visibleInsertionRow(const QList<InstalledApp> &visible, const InstalledApp &app,
                              const AppOrder &order);

// The application whose bundle path is `selectedID`, searched in all of
// `apps`; otherwise the first visible one; none when nothing is visible.
std::optional<InstalledApp> selectedApp(const QList<InstalledApp> &apps,
                                        const std::optional<QString> &selectedID,
                                        const QList<InstalledApp> &visible);

// The application's parts, in order, less the unchecked ones.
QList<AppPart> partsToRemove(const InstalledApp &app, const QSet<QString> &excluded);

// What the detail panel shows of an application, and of each of its parts.
QVariantMap appDetails(const InstalledApp &app, const QSet<QString> &excluded, const QDateTime &now);
QVariantList appPartRows(const InstalledApp &app, const QSet<QString> &excluded, const QString &home);

} // namespace tidwick
