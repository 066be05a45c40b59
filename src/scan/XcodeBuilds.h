#pragma once

#include "model/CleanupItem.h"
#include "platform/Environment.h"
#include "scan/Measure.h"

#include <QVariantMap>
#include <optional>
#include <stop_token>

namespace tidwick {

// A DerivedData folder smaller than this is not worth offering.
inline constexpr qint64 derivedDataMinimumBytes = 1'000'000;

// "Module cache" for the module cache, the name without ".noindex", or the
// project name without the hash Xcode appends after its last "-".
QString derivedDataDisplayName(const QString &folderName);

// The item for one DerivedData folder with its measurement, or nothing when
// it is too small. Built within the last day it is marked review.
std::optional<CleanupItem> makeDerivedDataItem(const QString &path, const Measurement &measured,
                                               const QString &home, const QDateTime &now);
std::optional<CleanupItem> makeDerivedDataItem(const QString &path, const Environment &env,
                                               std::stop_token stop = {});

// The folders of ~/Library/Developer/Xcode/DerivedData, largest first.
QList<CleanupItem> scanDerivedData(const Environment &env, std::stop_token stop = {});

// An archive's "Name" (else its file name without the extension), then its
// version and, only with a version, the build in parentheses.
QString archiveDisplayName(const QVariantMap &info, const QString &archivePath);

// The item for one .xcarchive, reading its Info.plist; nothing when empty.
std::optional<CleanupItem> makeArchiveItem(const QString &path, const Environment &env,
                                           std::stop_token stop = {});

// The archives in the date folders of ~/Library/Developer/Xcode/Archives,
// largest first.
QList<CleanupItem> scanArchives(const Environment &env, std::stop_token stop = {});

} // namespace tidwick
