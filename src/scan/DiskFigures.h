#pragma once

#include "model/DiskUsage.h"
#include "platform/Environment.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace tidwick {

// The folders measured for a category, in order; missing ones are listed
// too (they measure 0). System and other have none.
QStringList diskCategoryFolders(DiskCategory category, const Environment &env);

// The container holding the start-up system: the one whose reference the
// device name continues with "s" (disk1 is not disk10s1), else the first
// with a system volume. Absent when no container has one.
std::optional<qsizetype> chooseSystemContainer(const QVariantList &containers,
                                               const std::optional<QString> &deviceName);

// Bytes in use by the chosen container's volumes that are not data volumes,
// read from the disk utility's property-list listing.
std::optional<qint64> systemVolumesBytesInListing(const QByteArray &listing,
                                                  const std::optional<QString> &deviceName);

// Runs the disk utility (at most 30 s) and reads its listing. Absent where
// there is no disk utility, as on Linux. Blocks; never on the main thread.
std::optional<qint64> systemVolumesBytes(const Environment &env);

inline constexpr double diskUtilityTimeLimitSeconds = 30.0;

} // namespace tidwick
