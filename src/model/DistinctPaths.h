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
    std::optional<FileIdentity> identity = std::nullopt;  // what was found there, when known
    QString realPlace = QString();  // its folder with links resolved, plus its name; empty when unknown
};

// When two entries are one thing. Always when they are at one place (their
// real places, or their paths as written where a real place is unknown).
// For a sum, also when they carry one device and inode: one folder reached
// by two paths, or one file under two hard links, whose blocks count once.
// A removal goes by place alone: a file's other hard link is another name
// that has to go too.
enum class Sameness { placeOrObject, place };

// Which entries a sum (or a removal) takes when every thing on the disk
// counts once: the first entry of each thing, unless another entry's place
// holds its place (that folder's size already includes it, and its removal
// takes it). Two scanners can find the same folder; a sweep or a total over
// both must not count it twice. O(n log n).
QList<bool> countedOnce(const QList<SizedPath> &entries, Sameness sameness = Sameness::placeOrObject);

// The sum of the entries countedOnce() takes; it stops at the type's limit.
qint64 bytesCountedOnce(const QList<SizedPath> &entries);

// A part as a sized path, at `bytes`.
SizedPath sizedPath(const CleanupPart &part, qint64 bytes);

// The places an item's removal takes: each part by its path, and whatever
// the item's size holds beyond its parts (a command's, or one measured
// whole) without a path.
void appendSizedPaths(const CleanupItem &item, QList<SizedPath> &into);
QList<SizedPath> sizedPaths(const QList<CleanupItem> &items);

// What the items free together, each place once.
qint64 bytesCountedOnce(const QList<CleanupItem> &items);
double megabytesCountedOnce(const QList<CleanupItem> &items);

} // namespace tidwick
