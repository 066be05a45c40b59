#pragma once

#include "model/CleanupItem.h"
#include "model/Places.h"
#include "platform/RemovalTarget.h"

#include <QList>
#include <QMap>
#include <optional>

namespace tidwick {

// What the disk said about one swept item.
struct ItemFacts {
    QList<bool> presentBefore;  // per part of a trash item
    QList<bool> presentAfter;
    std::optional<int> commandStatus;  // a command item's exit status; none when it could not start
    // Per part: what the removal took off the disk there (see FreedSpace):
    // all it held when it went, what it lost when it stayed in part.
    QList<qint64> bytesFreed;
    // Per part still there: its size measured after the removal, when it was.
    QList<std::optional<qint64>> bytesLeft;
    // Per part: it went to the Trash, whatever stands at its place now.
    QList<bool> moved = {};
};

// Whether something is at a path, link or not. Only "no such file" counts as
// gone: any other error (a folder we may not read) counts as still there.
bool partPresent(const QString &path);

// Every part of every trash item, in order, with what the scan found there.
QList<RemovalTarget> trashPartTargets(const QList<CleanupItem> &items);

// The result of one sweep, and the items that lost only some parts.
struct SweepTally {
    SweepOutcome outcome;
    QMap<QString, CleanupItem> updatedItems;
};

// Counts only what the sweep freed: what each part's removal took off the
// disk (never the size the scan measured), a part that stayed in part
// included. A part that went to the Trash left the item even when
// something new stands at its place now (the item counts as remade unless
// `warnings` tells of that part). An item with nothing left is removed
// (with 0 bytes when it was already gone); an item with parts left is one
// failure and keeps those parts, one that lost something at the size
// measured after it. A command counts its item's size on status 0.
SweepTally tallySweep(const QList<CleanupItem> &items, const QList<ItemFacts> &facts,
                      const QMap<QString, QString> &trashed, bool usedTrash,
                      const QMap<QString, QString> &warnings = {});

// What a sweep took off the disk: every part of a removed item and the
// parts a partly removed one lost. Another finding that lists one of them
// (a folder two groups find) loses it too: a part went when it is at a
// place that went or inside one (real places, else paths as written), or,
// where a real place is unknown, when it is the same object. A hard link
// elsewhere to a file that went is another place, and stays.
class GoneParts
{
public:
    GoneParts() = default;
    GoneParts(const QList<CleanupItem> &swept, const QSet<QString> &removed, const QMap<QString, CleanupItem> &updated);

    bool isEmpty() const { return m_places.isEmpty() && m_objects.isEmpty(); }
    bool holds(const QString &path, const QString &realPlace, const std::optional<FileIdentity> &identity) const;
    bool holds(const CleanupPart &part) const { return holds(part.url, part.realPlace, part.identity); }

private:
    void add(const CleanupPart &part, QList<QString> &places);

    PlaceSet m_places;
    QSet<FileIdentity> m_objects;          // of every part that went
    QSet<FileIdentity> m_unplacedObjects;  // of those whose real place is unknown
};

// The lists after a sweep: removed items dropped, partly removed ones
// replaced, and what went taken out of every other item (summed again; one
// with nothing left is dropped).
QList<CleanupItem> pruneItems(const QList<CleanupItem> &items, const QSet<QString> &removed,
                              const QMap<QString, CleanupItem> &updated, const GoneParts &gone = {});
QList<DevSection> pruneSections(const QList<DevSection> &sections, const QSet<QString> &removed,
                                const QMap<QString, CleanupItem> &updated, const GoneParts &gone = {});

// "Developer sweep · 1.2 GB", "3 items · 12 MB", "1 item · 512 KB".
QString sweepSummary(const std::optional<QString> &label, int removedCount, qint64 freedBytes);

// The sentence under the sweep review after failures (with `reason` when
// the removal knows why, else a guess), and when the files in the Trash
// could not be recorded; none without either. "Nothing could be removed"
// only when nothing left the disk (`freedBytes`): a folder deleted in part
// is an item that couldn't be removed.
std::optional<QString> sweepProblemSentence(int failedCount, int removedCount, qint64 freedBytes,
                                            bool historyUnsaved = false,
                                            const std::optional<QString> &reason = std::nullopt);
// The whole sentence after a sweep: its failures, the items whose places
// were made again, its warnings, and the unsaved history.
std::optional<QString> sweepProblemSentence(const SweepOutcome &outcome);
// "1 item went to the Trash, but something new has been made in its place since."
QString remadeSentence(int count);

} // namespace tidwick
