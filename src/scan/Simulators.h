#pragma once

#include "model/CleanupItem.h"
#include "platform/Environment.h"

#include <QJsonObject>
#include <QList>
#include <optional>
#include <stop_token>

namespace tidwick {

inline constexpr double simulatorListLimitSeconds = 30;
inline const QString simRuntimeIdPrefix = QStringLiteral("sim:");

// One simulator runtime that simctl reports as deletable.
struct SimRuntime {
    QString id;
    QString platform;  // display name, see simulatorPlatformName
    QString version;   // empty when the tool gives none
    qint64 bytes = 0;  // at least 1, at most 2^53

    bool operator==(const SimRuntime &) const = default;
};

// "iOS", "watchOS", "tvOS", "visionOS" for the simulator platforms,
// "Simulator" for anything else.
QString simulatorPlatformName(const std::optional<QString> &platformIdentifier);

// Whether tool output may be passed to simctl as a runtime identifier:
// ASCII letters, digits, ".", "_" and "-", starting with a letter or digit,
// with no empty piece between dots ("." and ".." are not identifiers).
bool isRuntimeIdentifier(const QString &identifier);

// One runtime object of "simctl runtime list -j", or nothing when it lacks
// a usable identifier or size or is not deletable.
std::optional<SimRuntime> parseSimRuntime(const QJsonObject &object);

// The runtimes of the whole listing; nothing at all unless it is an object
// whose every value is an object.
QList<SimRuntime> parseSimRuntimeList(const QByteArray &json);

// Compares versions with digit runs taken as numbers, so 17.10 > 17.9.
int compareVersionsNumerically(const QString &a, const QString &b);

// Items for the runtimes, in order, one per identifier (the first listed);
// the newest version of each platform is marked review. Removal runs simctl
// through `xcrunPath`.
QList<CleanupItem> simRuntimeItems(const QList<SimRuntime> &runtimes, const QString &xcrunPath);

// Whether /Applications holds an "Xcode*.app".
bool isXcodeInstalled(const Environment &env);

// Runtimes, device-support folders and the simulator caches, largest first.
QList<CleanupItem> scanSimulators(const Environment &env, std::stop_token stop = {});

} // namespace tidwick
