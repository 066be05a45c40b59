#include "state/HistoryRules.h"

namespace tidwick {

QList<HistoryEntry> withNewEntry(const HistoryEntry &entry, const QList<HistoryEntry> &older,
                                 qsizetype limit)
{
    QSet<QString> taken;
    for (const QString &trashPath : entry.trashed)
        if (!trashPath.isEmpty())
            taken.insert(trashPath);
    QList<HistoryEntry> entries{entry};
    for (HistoryEntry earlier : older) {
        for (auto it = earlier.trashed.begin(); it != earlier.trashed.end(); ++it)
            if (taken.contains(it.value()))
                it.value().clear();
        entries.append(std::move(earlier));
        if (entries.size() >= limit)
            break;
    }
    return entries;
}

QMap<QString, QString> withoutTrashPaths(const QMap<QString, QString> &pairs, const QSet<QString> &taken)
{
    QMap<QString, QString> kept;
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        if (!taken.contains(it.value()))
            kept.insert(it.key(), it.value());
    return kept;
}

PutBackTally tallyPutBack(const QMap<QString, QString> &pairs, const QList<PutBackResult> &results)
{
    PutBackTally tally;
    qsizetype i = 0;
    for (auto it = pairs.begin(); it != pairs.end(); ++it, ++i) {
        switch (results.value(i, PutBackResult::failed)) {
        case PutBackResult::restored:
            ++tally.moved;
            break;
        case PutBackResult::notInTrash:
            break;
        case PutBackResult::inTheWay:
            ++tally.inTheWay;
            tally.leftover.insert(it.key(), it.value());
            break;
        case PutBackResult::failed:
            tally.leftover.insert(it.key(), it.value());
            break;
        }
    }
    return tally;
}

std::optional<QString> putBackSentence(const PutBackTally &tally)
{
    const auto items = [](qsizetype n) {
        return QString::number(n) + (n == 1 ? QLatin1String(" item") : QLatin1String(" items"));
    };
    if (tally.leftover.isEmpty())
        return std::nullopt;
    if (tally.inTheWay == tally.leftover.size())
        return QStringLiteral("Something new is in the way of ") + items(tally.inTheWay) + QLatin1Char('.');
    return items(tally.leftover.size()) + QStringLiteral(" couldn\u2019t be put back.");
}

HistoryEntry afterPutBack(HistoryEntry entry, const QMap<QString, QString> &pairs, const PutBackTally &tally)
{
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        if (entry.trashed.value(it.key()) == it.value() && !tally.leftover.contains(it.key()))
            entry.trashed.remove(it.key());
    entry.restored = tally.leftover.isEmpty();
    return entry;
}

std::optional<QUuid> entryForUndo(const QList<HistoryEntry> &history, const QMap<QString, QString> &pairs,
                                  const std::optional<QUuid> &recorded)
{
    for (const HistoryEntry &entry : history)
        if (recorded && entry.id == *recorded)
            return entry.id;
    const QList<QString> undone = pairs.keys();
    for (const HistoryEntry &entry : history)
        if (!entry.trashed.isEmpty() && entry.trashed.keys() == undone)
            return entry.id;
    return std::nullopt;
}

} // namespace tidwick
