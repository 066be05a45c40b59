#pragma once

#include "model/CleanupItem.h"

#include <QList>
#include <QStringList>

namespace tidwick::testing {

// Short views of scanner results for comparisons in tests.
QStringList itemIds(const QList<CleanupItem> &items);
const CleanupItem *findItem(const QList<CleanupItem> &items, const QString &id);
QStringList partPaths(const CleanupItem &item);        // in the item's order
QStringList sortedPartNames(const CleanupItem *item);  // last path components, sorted

} // namespace tidwick::testing
