#pragma once

// The model's enumerations and value types for QML. Each enumeration has a
// QML name of its own and its values capitalised, since QML finds only enum
// values that start with a capital: screens write `SidebarItem.Settings` and
// `ScanPhase.Scanning` for the model's `SidebarItem::settings` and
// `ScanPhase::scanning`. (One QML type for the whole model namespace would
// also make clashing names such as `developer` ambiguous.) The values are the
// model's own; tst_qmlmodeltypes checks that every name and value matches.
// The value types are the gadgets AppState hands out, so QML tools know
// their fields.

#include "model/CleanupItem.h"
#include "model/DiskUsage.h"
#include "model/Enums.h"
#include "model/InstalledApp.h"
#include "model/LargeFile.h"
#include "model/StorageNode.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace tidwick::qml {

// The model's own enumerations, for QML tools that meet them as property
// types; QML code uses the capitalised ones below.
namespace ModelForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(tidwick)
QML_ANONYMOUS
Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
} // namespace ModelForeign

namespace SafetyEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(Safety)
enum Value {
    Safe = int(tidwick::Safety::safe),
    Regenerates = int(tidwick::Safety::regenerates),
    Review = int(tidwick::Safety::review),
};
Q_ENUM_NS(Value)
} // namespace SafetyEnum

namespace SweepPresetEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(SweepPreset)
enum Value {
    Safe = int(tidwick::SweepPreset::safe),
    All = int(tidwick::SweepPreset::all),
    Nothing = int(tidwick::SweepPreset::nothing),
};
Q_ENUM_NS(Value)
} // namespace SweepPresetEnum

namespace ScanCategoryEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ScanCategory)
enum Value {
    Crumbs = int(tidwick::ScanCategory::crumbs),
    Developer = int(tidwick::ScanCategory::developer),
    Leftovers = int(tidwick::ScanCategory::leftovers),
    LargeFiles = int(tidwick::ScanCategory::largeFiles),
    Backups = int(tidwick::ScanCategory::backups),
};
Q_ENUM_NS(Value)
} // namespace ScanCategoryEnum

namespace ScanPhaseEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ScanPhase)
enum Value {
    Idle = int(tidwick::ScanPhase::idle),
    Scanning = int(tidwick::ScanPhase::scanning),
    Done = int(tidwick::ScanPhase::done),
    Success = int(tidwick::ScanPhase::success),
    Empty = int(tidwick::ScanPhase::empty),
};
Q_ENUM_NS(Value)
} // namespace ScanPhaseEnum

namespace AppSortEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppSort)
enum Value {
    Size = int(tidwick::AppSort::size),
    Name = int(tidwick::AppSort::name),
    LeastUsed = int(tidwick::AppSort::leastUsed),
};
Q_ENUM_NS(Value)
} // namespace AppSortEnum

namespace FileKindEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(FileKind)
enum Value {
    Video = int(tidwick::FileKind::video),
    DiskImage = int(tidwick::FileKind::diskImage),
    Archive = int(tidwick::FileKind::archive),
    Audio = int(tidwick::FileKind::audio),
    Document = int(tidwick::FileKind::document),
    Other = int(tidwick::FileKind::other),
};
Q_ENUM_NS(Value)
} // namespace FileKindEnum

namespace ScanScheduleEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(ScanSchedule)
enum Value {
    Off = int(tidwick::ScanSchedule::off),
    Weekly = int(tidwick::ScanSchedule::weekly),
    Monthly = int(tidwick::ScanSchedule::monthly),
};
Q_ENUM_NS(Value)
} // namespace ScanScheduleEnum

namespace SidebarItemEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(SidebarItem)
enum Value {
    Overview = int(tidwick::SidebarItem::overview),
    Sweep = int(tidwick::SidebarItem::sweep),
    Developer = int(tidwick::SidebarItem::developer),
    Uninstaller = int(tidwick::SidebarItem::uninstaller),
    Storage = int(tidwick::SidebarItem::storage),
    Large = int(tidwick::SidebarItem::large),
    Settings = int(tidwick::SidebarItem::settings),
};
Q_ENUM_NS(Value)
} // namespace SidebarItemEnum

namespace OnboardingStepEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(OnboardingStep)
enum Value {
    Welcome = int(tidwick::OnboardingStep::welcome),
    Access = int(tidwick::OnboardingStep::access),
    Notifications = int(tidwick::OnboardingStep::notifications),
};
Q_ENUM_NS(Value)
} // namespace OnboardingStepEnum

namespace MenuBarPhaseEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(MenuBarPhase)
enum Value {
    Idle = int(tidwick::MenuBarPhase::idle),
    Sweeping = int(tidwick::MenuBarPhase::sweeping),
    Done = int(tidwick::MenuBarPhase::done),
};
Q_ENUM_NS(Value)
} // namespace MenuBarPhaseEnum

namespace PermissionStatusEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(PermissionStatus)
enum Value {
    NotDetermined = int(tidwick::PermissionStatus::notDetermined),
    Granted = int(tidwick::PermissionStatus::granted),
    Denied = int(tidwick::PermissionStatus::denied),
};
Q_ENUM_NS(Value)
} // namespace PermissionStatusEnum

struct CleanupPartForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::CleanupPart)
    QML_VALUE_TYPE(cleanupPart)
};

struct CleanupActionForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::CleanupAction)
    QML_VALUE_TYPE(cleanupAction)
};

struct CleanupItemForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::CleanupItem)
    QML_VALUE_TYPE(cleanupItem)
};

struct DevSectionForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::DevSection)
    QML_VALUE_TYPE(devSection)
};

struct SweepGroupForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::SweepGroup)
    QML_VALUE_TYPE(sweepGroup)
};

struct DiskUsageSliceForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::DiskUsageSlice)
    QML_VALUE_TYPE(diskUsageSlice)
};

struct DiskUsageForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::DiskUsage)
    QML_VALUE_TYPE(diskUsage)
};

struct AppPartForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::AppPart)
    QML_VALUE_TYPE(appPart)
};

struct InstalledAppForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::InstalledApp)
    QML_VALUE_TYPE(installedApp)
};

struct LargeFileForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::LargeFile)
    QML_VALUE_TYPE(largeFile)
};

struct StorageNodeForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::StorageNode)
    QML_VALUE_TYPE(storageNode)
};

} // namespace tidwick::qml
