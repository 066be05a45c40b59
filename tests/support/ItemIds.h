#pragma once

#include "model/CleanupItem.h"

#include <QStringList>

namespace tidwick::testing {

// The identifiers of items in their order: one comparison shows which items
// came and in what order.
inline QStringList itemIds(const QList<CleanupItem> &items)
{
    QStringList ids;
    for (const CleanupItem &item : items)
        ids.append(item.id);
    return ids;
}

} // namespace tidwick::testing
