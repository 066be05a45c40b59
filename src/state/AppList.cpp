/*
 * Holds the uninstaller list's rules as free functions: filter by a normalized search, sort, keep
 * the selection, and build the detail panel's maps. visibleApps filters first, then sorts. By name
 * it sorts on collation keys built once per name; the other orders use AppOrder in a stable sort.
 * visibleInsertionRow runs upper_bound with an AppOrder, so it needs a visible list already sorted
 * by that same order. appDetails and appPartRows both go through the excluded set, as
 * partsToRemove does, so unchecked parts drop out of what removal would take.
 */
#include "state/AppList.h"

#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "state/Uninstall.h"
#include "state/UninstallerTexts.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace tidwick {

namespace {

// 300,000 ms, that is five minutes.
constexpr qint64 recentScanMs = 300'000;
constexpr qint64 dayMs = 86'400'000;

// Sums with saturation: once the next part would pass the qint64 maximum, the total stays at the
// maximum. A negative part size adds 0.
qint64 totalBytes(const InstalledApp &app)
{
    qint64 total = 0;
    for (const AppPart &part : app.parts)
        total = part.bytes > std::numeric_limits<qint64>::max() - total
                    ? std::numeric_limits<qint64>::max()
                    : total + std::max<qint64>(part.bytes, 0);
    return total;
}

std::shared_ptr<const QCollator> nameCollator(const QLocale &locale)
{
    // The C locale compares code points and ignores numeric mode: "App 10"
    // would come before "App 2". The common order stands in for it.
    const QLocale used = locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
    // Returned shared, so the copies of AppOrder that std algorithms may make all use one
    // collator.
    auto collator = std::make_shared<QCollator>(used);
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    collator->setNumericMode(true);
    return collator;
}

} // namespace

bool scannedRecently(const std::optional<QDateTime> &scannedAt, const QDateTime &now)
{
    // No scan time gives false. A scan time after now gives a negative difference and so counts as
    // recent.
    return scannedAt && scannedAt->msecsTo(now) < recentScanMs;
}

QString normalizedAppQuery(const QString &query)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = query.size();
    // Only spaces and tabs are trimmed. For example, "  Xcode\t" gives "xcode".
    while (start < end && blank(query.at(start)))
        ++start;
    while (end > start && blank(query.at(end - 1)))
        --end;
    return query.mid(start, end - start).toLower();
}

bool matchesAppQuery(const InstalledApp &app, const QString &normalizedQuery)
{
    // An empty query lets every application through. Otherwise, "code" matches "Xcode" because
    // both sides are lower-cased.
    return normalizedQuery.isEmpty() || app.name.toLower().contains(normalizedQuery);
}

qint64 wholeDaysSinceUse(const InstalledApp &app, const QDateTime &now)
{
    if (!app.lastUsed || !app.lastUsed->isValid())
        return std::numeric_limits<qint64>::max();
    // 36 hours gives 1. A last use 12 hours in the future gives 0, not -1.
    return app.lastUsed->msecsTo(now) / dayMs;  // truncates toward zero
}

AppOrder::AppOrder(AppSort sort, QDateTime now, const QLocale &locale)
    : m_sort(sort), m_now(std::move(now)),
      m_collator(sort == AppSort::name ? nameCollator(locale) : nullptr)
{
}

bool AppOrder::operator()(const InstalledApp &a, const InstalledApp &b) const
{
    switch (m_sort) {
    case AppSort::size:
        // Whole bytes, not summed megabytes: equal sizes must compare equal.
        return totalBytes(a) > totalBytes(b);
    case AppSort::name:
        return m_collator->compare(a.name, b.name) < 0;
    case AppSort::leastUsed:
        // Descending days, so applications never used (the largest number) come first.
        // Applications used on the same whole day compare equal and keep their input order.
        return wholeDaysSinceUse(a, m_now) > wholeDaysSinceUse(b, m_now);
    }
    // Reached only for an AppSort value that no case handles; such a value orders nothing.
    return false;
}

namespace {

// By name, each name's collation key is made once and the sort compares
// keys: comparing names through the collator costs a locale lookup per
// comparison, thousands of them for a few hundred applications.
void sortByName(QList<InstalledApp> &apps, const QLocale &locale)
{
    const auto collator = nameCollator(locale);
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keyed;
    keyed.reserve(size_t(apps.size()));
    for (qsizetype i = 0; i < apps.size(); ++i)
        keyed.emplace_back(collator->sortKey(apps.at(i).name), i);
    // A stable sort, so equal keys keep their order from apps.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QList<InstalledApp> sorted;
    sorted.reserve(apps.size());
    for (const auto &entry : keyed)
        sorted.append(std::move(apps[entry.second]));
    apps = std::move(sorted);
}

} // namespace

QList<InstalledApp> visibleApps(const QList<InstalledApp> &apps, const QString &query, AppSort sort,
                                const QDateTime &now, const QLocale &locale)
{
    const QString text = normalizedAppQuery(query);
    QList<InstalledApp> visible;
    for (const InstalledApp &app : apps)
        if (matchesAppQuery(app, text))
            visible.append(app);
    // Both branches sort stably, matching what the header promises for equal keys.
    if (sort == AppSort::name)
        sortByName(visible, locale);
    else
        std::stable_sort(visible.begin(), visible.end(), AppOrder(sort, now, locale));
    return visible;
}

qsizetype visibleInsertionRow(const QList<InstalledApp> &visible, const InstalledApp &app,
                              const AppOrder &order)
{
    // upper_bound returns the first row the new application comes before. Sizes [10, 5, 3] with a
    // new 5 give row 2, after the existing 5.
    return std::upper_bound(visible.begin(), visible.end(), app, order) - visible.begin();
}

std::optional<InstalledApp> selectedApp(const QList<InstalledApp> &apps,
                                        const std::optional<QString> &selectedID,
                                        const QList<InstalledApp> &visible)
{
    // The selected id is looked up in all applications, so a selection hidden by the search still
    // stays selected.
    if (selectedID) {
        for (const InstalledApp &app : apps)
            if (app.url == *selectedID)
                return app;
    }
    if (visible.isEmpty())
        return std::nullopt;
    // Without a stored selection, or when it is no longer installed, the first visible row is
    // used.
    return visible.first();
}

QList<AppPart> partsToRemove(const InstalledApp &app, const QSet<QString> &excluded)
{
    QList<AppPart> parts;
    for (const AppPart &part : app.parts)
        if (!excluded.contains(part.url))
            parts.append(part);
    return parts;
}

QVariantMap appDetails(const InstalledApp &app, const QSet<QString> &excluded, const QDateTime &now)
{
    // An application with no last-use date reads "Never opened".
    const QString opened = app.lastUsed ? QStringLiteral("Opened ") + relativeDayText(app.lastUsed, now).toLower()
                                        : QStringLiteral("Never opened");
    // canRemove below is false when every part is excluded.
    const QList<AppPart> chosen = partsToRemove(app, excluded);
    const bool whole = choosesBundle(app, chosen);
    const bool unreadable = std::any_of(app.parts.begin(), app.parts.end(),
                                        [](const AppPart &part) { return part.isUnreadable; });
    return {
        {QStringLiteral("path"), app.url},
        {QStringLiteral("name"), app.name},
        {QStringLiteral("version"), app.version},
        {QStringLiteral("detailsText"), QStringLiteral("Version ") + app.version + QStringLiteral(" · ") + opened},
        {QStringLiteral("sizeText"), megabytesText(app.sizeMB())},
        {QStringLiteral("iconPath"), app.url},
        {QStringLiteral("hasLaunchAgents"), app.hasLaunchAgents()},
        {QStringLiteral("hasUnreadableParts"), unreadable},
        {QStringLiteral("removesWholeApp"), whole},
        {QStringLiteral("actionTitle"),
         whole ? QStringLiteral("Uninstall Completely") : QStringLiteral("Remove Leftovers")},
        {QStringLiteral("canRemove"), !chosen.isEmpty()},
        {QStringLiteral("quitTitle"), quitQuestionTitle(app.name)},
        {QStringLiteral("quitMessage"), quitQuestionMessage(app.name)},
    };
}

QVariantList appPartRows(const InstalledApp &app, const QSet<QString> &excluded, const QString &home)
{
    QVariantList rows;
    for (qsizetype i = 0; i < app.parts.size(); ++i) {
        const AppPart &part = app.parts.at(i);
        rows.append(QVariantMap{
            {QStringLiteral("kind"), part.kind},
            {QStringLiteral("path"), part.url},
            {QStringLiteral("displayPath"), abbreviatedPath(part.url, home)},
            {QStringLiteral("wrappingPath"), pathBreakingAtSlashes(abbreviatedPath(part.url, home))},
            {QStringLiteral("bytes"), part.bytes},
            {QStringLiteral("sizeText"), part.isUnreadable ? QStringLiteral("—")
                                                           : megabytesText(megabytes(part.bytes))},
            {QStringLiteral("isUnreadable"), part.isUnreadable},
            {QStringLiteral("checked"), !excluded.contains(part.url)},
            {QStringLiteral("isLast"), i == app.parts.size() - 1},
        });
    }
    return rows;
}

} // namespace tidwick
