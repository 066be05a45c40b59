/*
 * Applies the sweep history's rules. Entries are added and folded in, and older entries lose any
 * Trash path a newer one now claims. A put back's outcome is tallied into leftover and missing
 * pairs, with sentences that explain them. An entry is rewritten after its put back, and the entry
 * an undo refers to is found. TrashMap pairs are compared and copied by their raw key and value
 * bytes, not decoded strings.
 */
#include "state/HistoryRules.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace tidwick {

QList<HistoryEntry> withNewEntry(const HistoryEntry &entry, const QList<HistoryEntry> &older,
                                 qsizetype limit)
{
    // By bytes, without decoding: an older entry may hold 100,000 pairs,
    // and one not read yet is cleared when it is read, off this thread.
    const auto taken = std::make_shared<const TrashPathSet>(entry.trashed);
    // The new entry always comes first, so even a limit below one keeps it.
    QList<HistoryEntry> entries{entry};
    for (HistoryEntry earlier : older) {
        // With a limit of 3 and five older entries, two older ones are kept and the rest are
        // dropped untouched.
        if (entries.size() >= limit)
            break;
        // A Trash path reused by the new sweep is taken from each kept older entry, so the two do
        // not both claim it.
        earlier.trashed = earlier.trashed.withTrashPathsCleared(taken);
        entries.append(std::move(earlier));
    }
    return entries;
}

QList<HistoryEntry> withNewerTrashPathsCleared(const QList<HistoryEntry> &newer, QList<HistoryEntry> older)
{
    // `taken` grows along the walk. For example, newer holds A, older[0] holds A and B, and
    // older[1] holds B. Then older[0] ends up with B, and older[1] ends up with nothing.
    std::vector<std::shared_ptr<const TrashPathSet>> taken;
    for (const HistoryEntry &entry : newer)
        taken.push_back(std::make_shared<const TrashPathSet>(entry.trashed));
    for (HistoryEntry &entry : older) {
        for (const auto &paths : taken)
            entry.trashed = entry.trashed.withTrashPathsCleared(paths);
        taken.push_back(std::make_shared<const TrashPathSet>(entry.trashed));
    }
    return older;
}

QString interruptedSummary(qsizetype movedCount)
{
    // One gives "1 item · interrupted"; zero and anything above one take "items".
    return QString::number(movedCount) + (movedCount == 1 ? QLatin1String(" item") : QLatin1String(" items"))
           + QStringLiteral(" \u00B7 interrupted");
}

QString unreadJournalsSentence(qsizetype count, const QString &shownFolder)
{
    const QString what = count == 1 ? QStringLiteral("the record of a sweep that was cut short")
                                    : QStringLiteral("the records of %1 sweeps that were cut short").arg(count);
    return QStringLiteral("Tidwick couldn\u2019t read %1, in %2, so what it moved to the Trash isn\u2019t in the "
                          "history yet. %3 kept and read again at the next start.")
        .arg(what, shownFolder, count == 1 ? QStringLiteral("It is") : QStringLiteral("They are"));
}

QList<HistoryEntry> withFoldedEntries(QList<HistoryEntry> history, QList<HistoryEntry> folded, qsizetype limit)
{
    const auto newerFirst = [](const HistoryEntry &a, const HistoryEntry &b) { return a.date > b.date; };
    // The sort is stable, so folded entries with equal dates keep their given order.
    std::stable_sort(folded.begin(), folded.end(), newerFirst);
    // Oldest first, so that each takes the Trash paths it reused from those before it.
    for (auto it = folded.rbegin(); it != folded.rend(); ++it)
        history = withNewEntry(*it, history, std::numeric_limits<qsizetype>::max());
    // The fold passes the largest qsizetype as its limit, so nothing is dropped before this sort
    // and the single cut to `limit`.
    std::stable_sort(history.begin(), history.end(), newerFirst);
    if (history.size() > limit)
        history.resize(limit);
    return history;
}

QMap<QString, QString> withoutTrashPaths(const QMap<QString, QString> &pairs, const QSet<QString> &taken)
{
    QMap<QString, QString> kept;
    // Only the value, the Trash path, is checked against `taken`; keys are never looked at.
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        if (!taken.contains(it.value()))
            kept.insert(it.key(), it.value());
    return kept;
}

namespace {

int &reasonCount(PutBackTally &tally, PutBackResult result)
{
    switch (result) {
    case PutBackResult::noRecord:
        return tally.noRecord;
    case PutBackResult::recordedElsewhere:
        return tally.recordedElsewhere;
    case PutBackResult::infoCovered:
        return tally.infoCovered;
    // Any other result falls to volumeAway; tallyPutBack calls this only for the four reason
    // results.
    default:
        return tally.volumeAway;
    }
}

QString itemsText(qsizetype n)
{
    return QString::number(n) + (n == 1 ? QLatin1String(" item") : QLatin1String(" items"));
}

// Why items a put back found in the Trash stayed there.
QStringList reasonSentences(const PutBackTally &tally)
{
    // Sentences come in a fixed order: no record, recorded elsewhere, info covered, volume away. A
    // count of zero adds nothing.
    QStringList sentences;
    if (const int n = tally.noRecord; n > 0)
        sentences.append(QStringLiteral("The Trash no longer records where %1 came from, so %2 left there.")
                             .arg(itemsText(n), n == 1 ? QStringLiteral("it was") : QStringLiteral("they were")));
    if (const int n = tally.recordedElsewhere; n > 0)
        sentences.append(QStringLiteral("The Trash now names another place for %1, so %2 left there.")
                             .arg(itemsText(n), n == 1 ? QStringLiteral("it was") : QStringLiteral("they were")));
    if (const int n = tally.infoCovered; n > 0)
        sentences.append(QStringLiteral("A file system is mounted on the Trash\u2019s info folder, which hides where "
                                        "%1 came from.")
                             .arg(itemsText(n)));
    if (const int n = tally.volumeAway; n > 0)
        sentences.append(QStringLiteral("%1 %2 on a drive that isn\u2019t connected. Connect it, then try again.")
                             .arg(itemsText(n), n == 1 ? QStringLiteral("is") : QStringLiteral("are")));
    return sentences;
}

} // namespace

PutBackTally tallyPutBack(const TrashMap &pairs, const QList<PutBackResult> &results,
                          const QList<bool> &placeTaken)
{
    PutBackTally tally;
    TrashMap::Builder leftover;
    TrashMap::Builder missing;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        // A pair with no result counts as failed and stays in leftover.
        switch (results.value(i, PutBackResult::failed)) {
        case PutBackResult::restored:
            ++tally.moved;
            break;
        case PutBackResult::notInTrash:
            // A missing flag reads as taken. A pair gone from the Trash whose place is taken lands
            // in neither missing nor leftover.
            if (!placeTaken.value(i, true))
                missing.append(pairs.keyBytes(i), pairs.valueBytes(i));
            break;
        case PutBackResult::inTheWay:
            ++tally.inTheWay;
            leftover.append(pairs.keyBytes(i), pairs.valueBytes(i));
            break;
        case PutBackResult::failed:
            leftover.append(pairs.keyBytes(i), pairs.valueBytes(i));
            break;
        case PutBackResult::noRecord:
        case PutBackResult::recordedElsewhere:
        case PutBackResult::infoCovered:
        case PutBackResult::volumeAway:
            // The reason results stay in leftover as well as in their counter, which
            // putBackSentence relies on when it subtracts them.
            ++reasonCount(tally, results.at(i));
            leftover.append(pairs.keyBytes(i), pairs.valueBytes(i));
            break;
        }
    }
    tally.leftover = leftover.finish();
    tally.missing = missing.finish();
    return tally;
}

std::optional<QString> putBackSentence(const PutBackTally &tally)
{
    const auto items = [](qsizetype n) {
        return QString::number(n) + (n == 1 ? QLatin1String(" item") : QLatin1String(" items"));
    };
    QStringList sentences;
    // The items kept back by their place or a failed move; the others say why.
    const qsizetype plain = tally.leftover.size() - tally.noRecord - tally.recordedElsewhere - tally.infoCovered
                            - tally.volumeAway;
    // The obstacle is named only when every plain item was in the way; for example, 3 of 3 gives
    // "Something new is in the way of 3 items." A mix gets the general sentence.
    if (plain > 0 && tally.inTheWay == plain)
        sentences.append(QStringLiteral("Something new is in the way of ") + items(tally.inTheWay) + QLatin1Char('.'));
    else if (plain > 0)
        sentences.append(items(plain) + QStringLiteral(" couldn\u2019t be put back."));
    sentences.append(reasonSentences(tally));
    if (const qsizetype n = tally.missing.size(); n > 0)
        sentences.append(items(n) + (n == 1 ? QLatin1String(" is") : QLatin1String(" are"))
                         + QStringLiteral(" no longer in the Trash."));
    // Nothing to report gives nullopt rather than an empty string.
    if (sentences.isEmpty())
        return std::nullopt;
    return sentences.join(QLatin1Char(' '));
}

HistoryEntry afterPutBack(HistoryEntry entry, const TrashMap &pairs, const PutBackTally &tally)
{
    // A pair leaves the entry when it was tried, did not stay behind, and
    // still reads as it did when tried.
    TrashMap::Builder kept;
    for (qsizetype i = 0; i < entry.trashed.size(); ++i) {
        const QByteArrayView key = entry.trashed.keyBytes(i);
        const qsizetype tried = pairs.indexOfKey(key);
        const bool done = tried >= 0 && pairs.valueBytes(tried) == entry.trashed.valueBytes(i)
                          && tally.leftover.indexOfKey(key) < 0 && tally.missing.indexOfKey(key) < 0;
        if (!done)
            kept.append(entry.trashed.keyBytes(i), entry.trashed.valueBytes(i));
    }
    entry.trashed = kept.finish();
    // restored comes from the tally alone, however many pairs the loop kept.
    entry.restored = tally.everythingBack();
    return entry;
}

std::optional<QUuid> entryForUndo(const QList<HistoryEntry> &history, const QMap<QString, QString> &pairs,
                                  const std::optional<QUuid> &recorded)
{
    // A recorded id wins only while it is still in the history.
    for (const HistoryEntry &entry : history)
        if (recorded && entry.id == *recorded)
            return entry.id;
    // Pairs still on disk are an older sweep's: the one undone is in memory.
    const auto sameKeys = [&pairs](const TrashMap &trashed) {
        // An entry matches only if its pairs are already read and hold exactly the same keys, by
        // count and membership. Values are not compared.
        return trashed.isRead() && trashed.size() == pairs.size()
               && std::all_of(pairs.keyBegin(), pairs.keyEnd(), [&](const QString &k) { return trashed.contains(k); });
    };
    // The first non-empty match in history order is returned.
    for (const HistoryEntry &entry : history)
        if (!entry.trashed.isEmpty() && sameKeys(entry.trashed))
            return entry.id;
    return std::nullopt;
}

} // namespace tidwick
