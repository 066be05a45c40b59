#pragma once

#include "model/HistoryEntry.h"
#include "platform/FileRemoval.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QUuid>
#include <optional>

namespace tidwick {

// The most entries the history keeps.
inline constexpr qsizetype historyLimit = 10;

// The history as it stands after recording `entry`: newest first, at most
// `limit` entries. A Trash path the new entry holds was free when it was
// taken, so an older entry's item with that path had left the Trash: the
// older pair keeps its place but loses its Trash path, and can no longer put
// the new item back in place of its own (the entry then reads as emptied).
QList<HistoryEntry> withNewEntry(const HistoryEntry &entry, const QList<HistoryEntry> &older,
                                 qsizetype limit);

// The summary of a removal that was cut short before it could record
// itself: "3 items · interrupted".
QString interruptedSummary(qsizetype movedCount);

// What the window says once when records of removals cut short, in the
// history folder (`shownFolder`, as the window writes it), could not be
// read: they stay there and are read again at the next start.
QString unreadJournalsSentence(qsizetype count, const QString &shownFolder);

// Entries from behind the history's limit, older than all of `newer`, each
// with the Trash paths a newer entry holds cleared, as if it had been in
// the history when those were recorded. Reads every entry's pairs.
QList<HistoryEntry> withNewerTrashPathsCleared(const QList<HistoryEntry> &newer, QList<HistoryEntry> older);

// The history after folding in entries made from journals left behind:
// each in its place by date, newest first, at most `limit` in all.
QList<HistoryEntry> withFoldedEntries(QList<HistoryEntry> history, QList<HistoryEntry> folded,
                                      qsizetype limit);

// `pairs` without those whose Trash path is one of `taken`.
QMap<QString, QString> withoutTrashPaths(const QMap<QString, QString> &pairs, const QSet<QString> &taken);

// What putting back a map of (old place, Trash path) pairs did.
struct PutBackTally {
    int moved = 0;
    int inTheWay = 0;
    // Left in the Trash, each for its own reason (see PutBackResult).
    int noRecord = 0;
    int recordedElsewhere = 0;
    int infoCovered = 0;
    int volumeAway = 0;
    TrashMap leftover;  // the pairs still in the Trash
    TrashMap missing;   // gone from the Trash without coming back to their place

    bool changedNothing() const { return moved == 0 && leftover.isEmpty(); }
    bool everythingBack() const { return leftover.isEmpty() && missing.isEmpty(); }
};

// `results` are in the order of `pairs`. A pair no longer in the Trash
// came back some other way when something stands at its old place
// (`placeTaken`, in the same order; without it, it did), and is missing
// otherwise.
PutBackTally tallyPutBack(const TrashMap &pairs, const QList<PutBackResult> &results,
                          const QList<bool> &placeTaken = {});

// "Something new is in the way of 1 item." when only taken places kept
// items back, "2 items couldn’t be put back." otherwise, then why the
// others stayed in the Trash (their record there gone or changed, the
// Trash's info folder covered, their drive away), then "1 item is no
// longer in the Trash." for what is missing; none when all came back.
std::optional<QString> putBackSentence(const PutBackTally &tally);

// The entry after a put back of `pairs`: the pairs tried leave its map unless
// left over or missing (pairs changed meanwhile are kept as they are now),
// and it is restored only when everything came back.
HistoryEntry afterPutBack(HistoryEntry entry, const TrashMap &pairs, const PutBackTally &tally);

// The entry a quick sweep's undo concerns: `recorded` while it is in the
// history, else the newest entry with moved files whose old places are
// exactly those of `pairs`.
std::optional<QUuid> entryForUndo(const QList<HistoryEntry> &history, const QMap<QString, QString> &pairs,
                                  const std::optional<QUuid> &recorded);

} // namespace tidwick
