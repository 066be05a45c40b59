/*
 * Declares the application's enumerations inside a Qt namespace and registers each one, so Qt's
 * meta-object system knows every value by name. Five of them (ScanCategory, FileKind,
 * ScanSchedule, SidebarItem, OnboardingStep) also get stable text for storage through toRawValue
 * and fromRawValue. The three constexpr arrays list the values of ScanCategory, FileKind and
 * ScanSchedule for code that iterates over them.
 */
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace tidwick {
// Q_NAMESPACE must come before any Q_ENUM_NS in this namespace, and the header has to go through
// moc for the registrations to exist.
Q_NAMESPACE

enum class Safety { safe, regenerates, review };
Q_ENUM_NS(Safety)

enum class SweepPreset { safe, all, nothing };
Q_ENUM_NS(SweepPreset)

enum class ScanCategory { crumbs, developer, leftovers, largeFiles, backups };
Q_ENUM_NS(ScanCategory)

enum class ScanPhase { idle, scanning, done, success, empty };
Q_ENUM_NS(ScanPhase)

enum class AppSort { size, name, leastUsed };
Q_ENUM_NS(AppSort)

enum class FileKind { video, diskImage, archive, audio, document, other };
Q_ENUM_NS(FileKind)

enum class ScanSchedule { off, weekly, monthly };
Q_ENUM_NS(ScanSchedule)

enum class SidebarItem { overview, sweep, developer, uninstaller, storage, large, settings };
Q_ENUM_NS(SidebarItem)

enum class OnboardingStep { welcome, access, notifications };
Q_ENUM_NS(OnboardingStep)

enum class MenuBarPhase { idle, sweeping, done };
Q_ENUM_NS(MenuBarPhase)

enum class PermissionStatus { notDetermined, granted, denied };
Q_ENUM_NS(PermissionStatus)

// The label a SafetyBadge shows.
QString safetyLabel(Safety safety);

// Hand-kept in declaration order, with the element type and count deduced from the initializer; an
// enumerator added to ScanCategory, FileKind or ScanSchedule must be added to its array here too,
// or loops over the array skip it.
inline constexpr std::array allScanCategories{ScanCategory::crumbs, ScanCategory::developer,
                                              ScanCategory::leftovers, ScanCategory::largeFiles,
                                              ScanCategory::backups};
inline constexpr std::array allFileKinds{FileKind::video, FileKind::diskImage, FileKind::archive,
                                         FileKind::audio, FileKind::document, FileKind::other};
inline constexpr std::array allScanSchedules{ScanSchedule::off, ScanSchedule::weekly,
                                             ScanSchedule::monthly};

// Raw values: stored in settings and used as identifiers; parsing is exact
// and case-sensitive, anything else yields no value.
QString toRawValue(ScanCategory value);
QString toRawValue(FileKind value);
QString toRawValue(ScanSchedule value);
QString toRawValue(SidebarItem value);
QString toRawValue(OnboardingStep value);

// Only the five explicit specializations below are defined; they are declared here so that any
// call sees them instead of instantiating the primary template.
template <typename E> std::optional<E> fromRawValue(const QString &raw);
template <> std::optional<ScanCategory> fromRawValue<ScanCategory>(const QString &raw);
template <> std::optional<FileKind> fromRawValue<FileKind>(const QString &raw);
template <> std::optional<ScanSchedule> fromRawValue<ScanSchedule>(const QString &raw);
template <> std::optional<SidebarItem> fromRawValue<SidebarItem>(const QString &raw);
template <> std::optional<OnboardingStep> fromRawValue<OnboardingStep>(const QString &raw);

} // namespace tidwick
