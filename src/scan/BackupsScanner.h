#pragma once

#include "model/CleanupItem.h"
#include "platform/Environment.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <optional>
#include <stop_token>

namespace tidwick {

// The local iPhone and iPad backups in ~/Library/Application Support/
// MobileSync/Backup, one "backup:<folder>" item each, largest first.
QList<CleanupItem> scanBackups(const Environment &env, std::stop_token stop = {},
                               const QLocale &locale = QLocale());

// One backup folder, named from its Info.plist; absent when it measures 0 bytes.
std::optional<CleanupItem> describeBackup(const Environment &env, const QString &folder,
                                          const QLocale &locale, std::stop_token stop = {});

} // namespace tidwick
