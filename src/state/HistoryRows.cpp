/*
 * Converts history entries into the rows that the settings screen lists. Each entry is combined
 * with the disk's last answer about its put-back state, any recorded problem, and whether a put
 * back is running for it. A state that the entry alone settles takes precedence over the disk's
 * answer. Otherwise, an entry not yet asked about reads as available.
 */
#include "state/HistoryRows.h"

namespace tidwick {

QString putBackStateName(HistoryEntry::PutBackState state)
{
    switch (state) {
    case HistoryEntry::PutBackState::available:
        return QStringLiteral("available");
    case HistoryEntry::PutBackState::restored:
        return QStringLiteral("restored");
    case HistoryEntry::PutBackState::deletedRightAway:
        return QStringLiteral("deletedRightAway");
    case HistoryEntry::PutBackState::trashEmptied:
        return QStringLiteral("trashEmptied");
    }
    // Reached only for a value outside the enum, which gives the row an empty state name.
    return QString();
}

std::optional<HistoryEntry::PutBackState> stateWithoutDisk(const HistoryEntry &entry)
{
    // The order matters: a restored entry reads as restored even when its Trash pairs are empty or
    // have no Trash paths left.
    if (entry.restored)
        return HistoryEntry::PutBackState::restored;
    if (entry.trashed.isEmpty())
        return HistoryEntry::PutBackState::deletedRightAway;
    if (!entry.trashed.hasTrashPaths())
        return HistoryEntry::PutBackState::trashEmptied;
    return std::nullopt;
}

QString putBackStateText(HistoryEntry::PutBackState state)
{
    switch (state) {
    case HistoryEntry::PutBackState::available:
        return QString();
    case HistoryEntry::PutBackState::restored:
        return QStringLiteral("Put back");
    case HistoryEntry::PutBackState::deletedRightAway:
        return QStringLiteral("Deleted right away");
    case HistoryEntry::PutBackState::trashEmptied:
        return QStringLiteral("Trash was emptied");
    }
    return QString();
}

QString entryIdText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QList<HistoryRow> historyRows(const QList<HistoryEntry> &entries,
                              const QHash<QUuid, HistoryEntry::PutBackState> &states,
                              const QMap<QUuid, QString> &problems, const QSet<QUuid> &busy,
                              const QDateTime &now)
{
    QList<HistoryRow> rows;
    rows.reserve(entries.size());
    for (const HistoryEntry &entry : entries) {
        // The entry's own facts win over `states`; for example, an entry with no pairs is
        // deletedRightAway whatever the disk last said.
        const auto state = stateWithoutDisk(entry).value_or(
            states.value(entry.id, HistoryEntry::PutBackState::available));
        HistoryRow row;
        // Upper-case without braces, so the id matches what entryIdText gives elsewhere.
        row.id = entryIdText(entry.id);
        row.dateText = historyDateText(entry, now);
        row.summary = entry.summary;
        row.putBackState = putBackStateName(state);
        row.restored = entry.restored;
        row.isPuttingBack = busy.contains(entry.id);
        // A put back in flight for this id blocks another one even while the state is available.
        row.canPutBack = state == HistoryEntry::PutBackState::available && !row.isPuttingBack;
        row.problem = problems.value(entry.id);
        row.stateText = putBackStateText(state);
        // row.problem is filled in every state, but shownProblem only while available, so a
        // restored row hides the last attempt's sentence.
        if (state == HistoryEntry::PutBackState::available)
            row.shownProblem = row.problem;
        rows.append(row);
    }
    return rows;
}

} // namespace tidwick
