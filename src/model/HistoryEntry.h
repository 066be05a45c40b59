#pragma once

#include "model/TrashMap.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

namespace tidwick {

// One removal in the sweep history. `trashed` maps the path a file was taken
// from to its path in the Trash; it is empty when the removal deleted.
struct HistoryEntry {
    enum class PutBackState { available, restored, deletedRightAway, trashEmptied };

    QUuid id;
    QDateTime date;
    QString summary;
    TrashMap trashed;
    bool restored = false;
    // The file system of each Trash folder at a mount's top that `trashed`
    // uses (a drive's), so its items are found wherever it is mounted next.
    QMap<QString, QString> volumes = {};

    // Asks the file system, so the answer can change while the entry stays.
    PutBackState putBackState() const;

    bool operator==(const HistoryEntry &) const = default;
};

// "Today, 14:05", "Yesterday, 9:30 AM", "3 March", "3 March 2024".
QString historyDateText(const HistoryEntry &entry, const QDateTime &now = QDateTime::currentDateTime());

// The "sweepHistory" document: a compact JSON array with every slash escaped.
QByteArray encodeHistory(const QList<HistoryEntry> &entries);

// Strict: one entry that fails (a date outside the years 1970-9999 among
// them) makes the whole document fail. Entries past `limit` are not read.
std::optional<QList<HistoryEntry>> decodeHistory(const QByteArray &document, qsizetype limit = -1);

// Seconds since 2001-01-01 00:00:00 UTC, the reference of stored dates.
// Reading gives nothing for a date outside the years 1970-9999.
double referenceSeconds(const QDateTime &date);
std::optional<QDateTime> fromReferenceSeconds(double seconds);

} // namespace tidwick
