#pragma once

#include "model/CleanupItem.h"
#include "platform/Environment.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <stop_token>

namespace tidwick {

// What applications that are no longer installed left in ~/Library, one
// "leftover:<identifier>" item per bundle identifier of at least 1,000,000
// bytes, largest first. Anything of an installed application's vendor
// ("com.google" of "com.google.Chrome") is never reported.
QList<CleanupItem> scanLeftovers(const Environment &env, const QSet<QString> &installedBundleIDs,
                                 bool hasFullDiskAccess, std::stop_token stop = {});

// Three or more non-empty dot-separated pieces of letters, numbers, "-" and "_".
bool isBundleIDLike(const QString &name);

// A readable name from an identifier: its last piece that is not a filler
// word such as "mac" or "client", first letter upper-cased ("us.zoom.xos" gives "Zoom").
QString appNameFromBundleID(const QString &bundleID);

// " Last changed 3 months ago." (with its leading blank).
QString lastChangedText(const QDateTime &date, const QDateTime &now);

} // namespace tidwick
