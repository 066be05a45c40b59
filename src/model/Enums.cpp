/*
 * Converts enum values to the fixed text kept in settings and back, and gives each Safety value
 * its badge label. Each convertible enum has one constexpr table of (value, text) pairs.
 * toRawValue scans that table for the value, and each fromRawValue specialization scans it for an
 * exact text match. A value missing from its table gives an empty string, and text found in no
 * table gives no value.
 */
#include "model/Enums.h"

#include <utility>

namespace tidwick {

namespace {

// N must equal the number of pairs written: with fewer initializers, std::array fills the rest
// with the enum's zero value paired with a null text.
template <typename E, std::size_t N>
using RawTable = std::array<std::pair<E, const char *>, N>;

constexpr RawTable<ScanCategory, 5> scanCategoryRaw{{{ScanCategory::crumbs, "crumbs"},
                                                     {ScanCategory::developer, "developer"},
                                                     {ScanCategory::leftovers, "leftovers"},
                                                     {ScanCategory::largeFiles, "largeFiles"},
                                                     {ScanCategory::backups, "backups"}}};
// These texts are capitalized words, some with a space ("Disk Images"), unlike the camel-case
// texts of the other tables; since parsing is exact, "diskImage" gives no FileKind.
constexpr RawTable<FileKind, 6> fileKindRaw{{{FileKind::video, "Video"},
                                             {FileKind::diskImage, "Disk Images"},
                                             {FileKind::archive, "Archives"},
                                             {FileKind::audio, "Audio"},
                                             {FileKind::document, "Documents"},
                                             {FileKind::other, "Other"}}};
constexpr RawTable<ScanSchedule, 3> scanScheduleRaw{{{ScanSchedule::off, "Off"},
                                                     {ScanSchedule::weekly, "Weekly"},
                                                     {ScanSchedule::monthly, "Monthly"}}};
constexpr RawTable<SidebarItem, 7> sidebarItemRaw{{{SidebarItem::overview, "overview"},
                                                   {SidebarItem::sweep, "sweep"},
                                                   {SidebarItem::developer, "developer"},
                                                   {SidebarItem::uninstaller, "uninstaller"},
                                                   {SidebarItem::storage, "storage"},
                                                   {SidebarItem::large, "large"},
                                                   {SidebarItem::settings, "settings"}}};
constexpr RawTable<OnboardingStep, 3> onboardingStepRaw{{{OnboardingStep::welcome, "welcome"},
                                                         {OnboardingStep::access, "access"},
                                                         {OnboardingStep::notifications,
                                                          "notifications"}}};

// Linear scan, fine for tables of a few entries; the text goes through fromLatin1, so table texts
// must stay Latin-1, and a value that no pair lists yields an empty QString.
template <typename E, std::size_t N> QString rawOf(const RawTable<E, N> &table, E value)
{
    for (const auto &[e, raw] : table)
        if (e == value)
            return QString::fromLatin1(raw);
    return {};
}

// Compares the whole text case-sensitively, so "Weekly" parses to ScanSchedule::weekly and
// "weekly" gives nullopt; if two pairs shared a text, the earlier pair would always win.
template <typename E, std::size_t N>
std::optional<E> parseRaw(const RawTable<E, N> &table, const QString &raw)
{
    for (const auto &[e, text] : table)
        if (raw == QLatin1String(text))
            return e;
    return std::nullopt;
}

} // namespace

// The switch names every Safety enumerator, so the empty return after it is reached only for a
// value cast from an integer outside them.
QString safetyLabel(Safety safety)
{
    switch (safety) {
    case Safety::safe:
        return QStringLiteral("Safe to sweep");
    case Safety::regenerates:
        return QStringLiteral("Will regenerate");
    case Safety::review:
        return QStringLiteral("Review first");
    }
    return {};
}

// Overload resolution on the argument type picks the table, so every enum converted here needs
// both a table and an overload.
QString toRawValue(ScanCategory value) { return rawOf(scanCategoryRaw, value); }
QString toRawValue(FileKind value) { return rawOf(fileKindRaw, value); }
QString toRawValue(ScanSchedule value) { return rawOf(scanScheduleRaw, value); }
QString toRawValue(SidebarItem value) { return rawOf(sidebarItemRaw, value); }
QString toRawValue(OnboardingStep value) { return rawOf(onboardingStepRaw, value); }

// Each specialization routes to the same table its toRawValue uses, so any text produced by
// toRawValue parses back to the same value.
template <> std::optional<ScanCategory> fromRawValue<ScanCategory>(const QString &raw)
{
    return parseRaw(scanCategoryRaw, raw);
}
template <> std::optional<FileKind> fromRawValue<FileKind>(const QString &raw)
{
    return parseRaw(fileKindRaw, raw);
}
template <> std::optional<ScanSchedule> fromRawValue<ScanSchedule>(const QString &raw)
{
    return parseRaw(scanScheduleRaw, raw);
}
template <> std::optional<SidebarItem> fromRawValue<SidebarItem>(const QString &raw)
{
    return parseRaw(sidebarItemRaw, raw);
}
template <> std::optional<OnboardingStep> fromRawValue<OnboardingStep>(const QString &raw)
{
    return parseRaw(onboardingStepRaw, raw);
}

} // namespace tidwick
