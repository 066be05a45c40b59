#pragma once

#include "model/HistoryEntry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QUuid>
#include <optional>

namespace tidwick {

// One row of the history list as the settings screen reads it.
struct HistoryRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString dateText MEMBER dateText)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString putBackState MEMBER putBackState)
    Q_PROPERTY(bool restored MEMBER restored)
    Q_PROPERTY(bool canPutBack MEMBER canPutBack)
    Q_PROPERTY(bool isPuttingBack MEMBER isPuttingBack)
    Q_PROPERTY(QString problem MEMBER problem)
    Q_PROPERTY(QString stateText MEMBER stateText)
    Q_PROPERTY(QString shownProblem MEMBER shownProblem)
public:
    QString id;  // the entry's UUID without braces, as putBack takes it
    QString dateText;
    QString summary;
    QString putBackState;  // "available", "restored", "deletedRightAway" or "trashEmptied"
    bool restored = false;
    bool canPutBack = false;  // available and not being put back right now
    bool isPuttingBack = false;
    QString problem;  // the last put back's sentence, or empty
    // What the settings form shows: the state's words in place of the
    // Restore button ("Put back", "Deleted right away", "Trash was
    // emptied"; empty while available), and the sentence only while
    // something can still be put back.
    QString stateText;
    QString shownProblem;

    bool operator==(const HistoryRow &) const = default;
};

QString putBackStateName(HistoryEntry::PutBackState state);
// The words a history row shows for a state (none while available).
QString putBackStateText(HistoryEntry::PutBackState state);

// The state that needs no look at the disk, when there is one: restored,
// deleted right away, or emptied when no pair has a Trash path left.
std::optional<HistoryEntry::PutBackState> stateWithoutDisk(const HistoryEntry &entry);

// The rows for the entries. `states` are the last answers from the disk;
// an entry not asked yet reads as available until it is.
QList<HistoryRow> historyRows(const QList<HistoryEntry> &entries,
                              const QHash<QUuid, HistoryEntry::PutBackState> &states,
                              const QMap<QUuid, QString> &problems, const QSet<QUuid> &busy,
                              const QDateTime &now);

// The id as rows and QML carry it.
QString entryIdText(const QUuid &id);

} // namespace tidwick

Q_DECLARE_METATYPE(tidwick::HistoryRow)
