#pragma once

#include "model/CleanupItem.h"
#include "platform/Environment.h"

#include <QList>
#include <optional>
#include <stop_token>

namespace tidwick {

// One package manager's download cache, relative to the home folder.
struct PackageCache {
    QString name;
    QString relativePath;
};

// The caches looked for, in order. Two share the name "pnpm"; identifiers
// stay distinct because they carry the relative path.
const QList<PackageCache> &packageCacheTable();

// The item for one cache folder, or nothing when it is missing or empty.
std::optional<CleanupItem> makePackageItem(const QString &name, const QString &relativePath,
                                           const Environment &env, std::stop_token stop = {});

// Every cache of the table that holds something, largest first.
QList<CleanupItem> scanPackageCaches(const Environment &env, std::stop_token stop = {});

} // namespace tidwick
