#pragma once

#include "model/CleanupItem.h"

#include <QList>
#include <QString>

namespace tidwick {

// A size found at a path. An entry without a path (a tool's own command, a
// finding with nothing to name) always counts.
struct SizedPath {
    QString path;
    qint64 bytes = 0;
};

// Which entries a sum takes when every place on the disk counts once: the
// first entry of each path, unless another entry names a folder holding it
// (that folder's size already includes it). Two scanners can find the same
// folder; a sweep or a total over both must not count it twice. Paths are
// compared as written (cleaned, absolute): no link is resolved.
QList<bool> countedOnce(const QList<SizedPath> &entries);

// The sum of the entries countedOnce() takes; it stops at the type's limit.
qint64 bytesCountedOnce(const QList<SizedPath> &entries);

// The places an item's removal takes: each part by its path, and whatever
// the item's size holds beyond its parts (a command's, or one measured
// whole) without a path.
void appendSizedPaths(const CleanupItem &item, QList<SizedPath> &into);
QList<SizedPath> sizedPaths(const QList<CleanupItem> &items);

// What the items free together, each place once.
qint64 bytesCountedOnce(const QList<CleanupItem> &items);
double megabytesCountedOnce(const QList<CleanupItem> &items);

} // namespace tidwick
