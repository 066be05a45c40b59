/*
 * Turns what the disk reported after a sweep into counts, freed bytes and the items left to show,
 * then prunes the lists and words the result. trashPartTargets hands the removal each trash part
 * once. tallySweep walks the items alongside their ItemFacts by index. For trash items it calls
 * tallyTrashItem, which appends every freed part to one shared list, so a folder held by two items
 * is summed once at the end. GoneParts collects the places and identities of parts that went, and
 * pruneItems and pruneSections strip those from every other finding. The sentence builders read
 * the SweepOutcome that tallySweep filled.
 */
#include "state/SweepTally.h"

#include "model/Bounds.h"
#include "model/DistinctPaths.h"
#include "model/Formatters.h"
#include "model/Results.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace tidwick {

bool partPresent(const QString &path)
{
    struct stat st;
    // lstat rather than stat, so a symbolic link whose target is gone still counts as present: the
    // link itself is the part.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return true;
    // Any failure other than "no such entry" or "a path component is not a folder" counts as still
    // there, so a part that cannot be examined (permission denied, say) is never reported as gone.
    return errno != ENOENT && errno != ENOTDIR;
}

QList<RemovalTarget> trashPartTargets(const QList<CleanupItem> &items)
{
    // paths and all get one entry per trash part, in the same order, so the flag countedOnce
    // returns at index i speaks of all.at(i).
    QList<SizedPath> paths;
    QList<RemovalTarget> all;
    for (const CleanupItem &item : items)
        if (item.action.isTrash())
            for (const CleanupPart &part : item.action.parts) {
                paths.append(sizedPath(part, part.bytes));
                all.append({part.url, part.identity});
            }
    // A place two items hold (by two paths, maybe) goes once; a part inside
    // another goes with it.
    const QList<bool> counted = countedOnce(paths, Sameness::place);
    QList<RemovalTarget> targets;
    // Only flagged parts become targets. When two items list one folder, only one target survives,
    // so the removal is asked to handle that place once.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (counted.at(i))
            targets.append(all.at(i));
    return targets;
}

namespace {

// Whether the path went to the Trash itself or inside a folder that did.
bool wentToTrash(QString path, const QMap<QString, QString> &trashed)
{
    // Tests the path itself, then each ancestor, cutting at the last slash each round. For
    // "/a/b/c" it checks "/a/b/c", "/a/b" and "/a", and stops before the empty text left of the
    // leading slash.
    for (qsizetype slash = path.size(); slash > 0; slash = path.lastIndexOf(QLatin1Char('/'))) {
        path.truncate(slash);
        if (trashed.contains(path))
            return true;
    }
    return false;
}

// One trash item: adds what it freed and says what is left of it, and
// whether something new was made at a place it held that went to the Trash.
std::optional<CleanupItem> tallyTrashItem(const CleanupItem &item, const ItemFacts &facts,
                                          const QMap<QString, QString> &trashed,
                                          const QMap<QString, QString> &warnings, SweepTally &tally,
                                          QList<SizedPath> &freed, bool &remade)
{
    QList<CleanupPart> left;
    for (qsizetype i = 0; i < item.action.parts.size(); ++i) {
        const CleanupPart &part = item.action.parts.at(i);
        // Missing facts fall back to present before, not moved and present after. A part the facts
        // do not cover therefore stays in the item and frees nothing.
        const bool before = facts.presentBefore.value(i, true);
        const bool moved = facts.moved.value(i, false);
        // What stands at a place that went to the Trash is something new.
        const bool after = facts.presentAfter.value(i, true) && !moved;
        // Remade needs presentAfter to be explicitly true. A warning keyed by the part's path,
        // either as written or cleaned, keeps it from being counted a second time as remade.
        if (moved && facts.presentAfter.value(i, false) && !warnings.contains(part.url)
            && !warnings.contains(QDir::cleanPath(part.url)))
            remade = true;
        // A part that was absent before the sweep frees nothing, whatever bytesFreed holds for it.
        const qint64 took = before ? facts.bytesFreed.value(i, 0) : 0;
        if (after) {
            // A part that lost something is listed at what is left of it.
            CleanupPart rest = part;
            // Only a part that lost bytes takes its remeasured size, and it keeps the scan's size
            // when no measurement came. Example: scanned at 500, took 200, measured at 300
            // afterwards, so it is listed at 300.
            if (took > 0)
                rest.bytes = facts.bytesLeft.value(i).value_or(part.bytes);
            left.append(rest);
        }
        // A part that was present goes into freed when it left entirely or lost something. Each
        // entry later adds one to goneCount, a shrunken part included.
        if (before && (!after || took > 0)) {
            freed.append(sizedPath(part, took));
            // A part that freed nothing of its own says nothing of where the bytes went.
            if (!after && took > 0 && !wentToTrash(part.url, trashed))
                tally.outcome.freedOnlyIntoTrash = false;
        }
    }
    // nullopt tells tallySweep the item is removed, even when every part was already absent and it
    // freed 0 bytes.
    if (left.isEmpty())
        return std::nullopt;
    CleanupItem rest = item;
    rest.action = CleanupAction::trash(left);
    // The size is re-summed from the kept parts, so it carries the remeasured sizes set above.
    rest.bytes = rest.action.partsBytes();
    return rest;
}

} // namespace

SweepTally tallySweep(const QList<CleanupItem> &items, const QList<ItemFacts> &facts,
                      const QMap<QString, QString> &trashed, bool usedTrash,
                      const QMap<QString, QString> &warnings)
{
    SweepTally tally;
    tally.outcome.trashed = trashed;
    tally.outcome.warnings = warnings.values();
    tally.outcome.usedTrash = usedTrash;
    // The flag starts true only when the Trash was used, and later steps can only clear it: a
    // command that freed bytes, a freed part outside every trashed path, or a sweep that freed
    // nothing.
    tally.outcome.freedOnlyIntoTrash = usedTrash;
    QList<SizedPath> freed;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const CleanupItem &item = items.at(i);
        // facts.value gives default ItemFacts past the end of the list. A command item then has no
        // status, which is not 0, so it counts as failed; a trash item's parts take the defaults
        // in tallyTrashItem.
        const ItemFacts itemFacts = facts.value(i);
        if (item.action.isCommand()) {
            if (itemFacts.commandStatus == 0) {
                // Command bytes are added at the item's scanned size and stay outside the
                // once-only count of trash parts below.
                tally.outcome.freedBytes += item.bytes;
                tally.outcome.removedIDs.insert(item.id);
                ++tally.outcome.goneCount;
                if (item.bytes > 0)
                    tally.outcome.freedOnlyIntoTrash = false;
            } else {
                ++tally.outcome.failedCount;
            }
            continue;
        }
        bool remade = false;
        // An item with parts left counts as one failure and is stored in updatedItems; otherwise
        // its id goes to removedIDs. remadeCount rises once per item, however many of its parts
        // were remade.
        if (const auto rest = tallyTrashItem(item, itemFacts, trashed, warnings, tally, freed, remade)) {
            ++tally.outcome.failedCount;
            tally.updatedItems.insert(item.id, *rest);
        } else {
            tally.outcome.removedIDs.insert(item.id);
        }
        if (remade)
            ++tally.outcome.remadeCount;
    }
    // Two items holding one folder both see it gone; it left the disk once.
    tally.outcome.freedBytes = saturatingAdd(tally.outcome.freedBytes, bytesCountedOnce(freed));
    // goneCount adds freed entries (parts, not items) to the successful commands counted above.
    tally.outcome.goneCount += int(freed.size());
    if (tally.outcome.freedBytes < 1)
        tally.outcome.freedOnlyIntoTrash = false;
    return tally;
}

GoneParts::GoneParts(const QList<CleanupItem> &swept, const QSet<QString> &removed,
                     const QMap<QString, CleanupItem> &updated)
{
    QList<QString> places;
    for (const CleanupItem &item : swept) {
        // Only trash items this sweep removed or updated contribute; commands and untouched items
        // add nothing.
        if (!item.action.isTrash() || (!removed.contains(item.id) && !updated.contains(item.id)))
            continue;
        QSet<QString> left;
        // For a removed item, updated.value yields an item with no parts, so every part counts as
        // gone. For an updated item, the parts it kept are excluded by path as written.
        for (const CleanupPart &part : updated.value(item.id).action.parts)
            left.insert(part.url);
        for (const CleanupPart &part : item.action.parts)
            if (!left.contains(part.url))
                add(part, places);
    }
    // The place set is built once, after every gone part has been collected.
    m_places = PlaceSet(places);
}

void GoneParts::add(const CleanupPart &part, QList<QString> &places)
{
    // Each gone part adds its place. Only a part with an identity enters the object sets, and it
    // enters the unplaced set too when its real place is empty.
    places.append(placeOf(part.url, part.realPlace));
    if (!part.identity)
        return;
    m_objects.insert(*part.identity);
    if (part.realPlace.isEmpty())
        m_unplacedObjects.insert(*part.identity);
}

bool GoneParts::holds(const QString &path, const QString &realPlace, const std::optional<FileIdentity> &identity) const
{
    if (m_places.holds(placeOf(path, realPlace)))
        return true;
    if (!identity)
        return false;
    // A part with a known real place matches by identity only against gone objects whose place was
    // unknown. So a hard link at another known place to a gone file stays.
    return realPlace.isEmpty() ? m_objects.contains(*identity) : m_unplacedObjects.contains(*identity);
}

namespace {

// The item without the parts that went, its size less theirs.
std::optional<CleanupItem> withoutGoneParts(CleanupItem item, const GoneParts &gone)
{
    // Returned unchanged when nothing went, for commands, and for an item without parts.
    if (gone.isEmpty() || !item.action.isTrash() || item.action.parts.isEmpty())
        return item;
    QList<CleanupPart> left;
    qint64 goneBytes = 0;
    for (const CleanupPart &part : std::as_const(item.action.parts)) {
        // A negative part size counts as 0, so it cannot raise the item's size.
        if (gone.holds(part))
            goneBytes = saturatingAdd(goneBytes, std::max<qint64>(part.bytes, 0));
        else
            left.append(part);
    }
    if (left.isEmpty())
        return std::nullopt;
    if (goneBytes > 0 || left.size() < item.action.parts.size()) {
        item.action = CleanupAction::trash(std::move(left));
        // The new size is the old total less the gone bytes, but never below the sum of the
        // remaining parts. Example: an item of 1000 with parts of 600 and 300 loses the 300,
        // giving max(700, 600) = 700.
        item.bytes = std::max<qint64>(saturatingSubtract(item.bytes, goneBytes), item.action.partsBytes());
    }
    return item;
}

} // namespace

QList<CleanupItem> pruneItems(const QList<CleanupItem> &items, const QSet<QString> &removed,
                              const QMap<QString, CleanupItem> &updated, const GoneParts &gone)
{
    QList<CleanupItem> kept;
    kept.reserve(items.size());
    for (const CleanupItem &item : items) {
        if (removed.contains(item.id))
            continue;
        // A partly removed item is replaced by its updated version before gone parts are stripped,
        // and an item left with nothing is dropped.
        if (auto left = withoutGoneParts(updated.value(item.id, item), gone))
            kept.append(std::move(*left));
    }
    return kept;
}

QList<DevSection> pruneSections(const QList<DevSection> &sections, const QSet<QString> &removed,
                                const QMap<QString, CleanupItem> &updated, const GoneParts &gone)
{
    QList<DevSection> kept;
    for (DevSection section : sections) {
        section.items = pruneItems(section.items, removed, updated, gone);
        // A section whose items were all pruned is dropped with them.
        if (!section.items.isEmpty())
            kept.append(std::move(section));
    }
    return kept;
}

QString sweepSummary(const std::optional<QString> &label, int removedCount, qint64 freedBytes)
{
    QString first = label.value_or(QString());
    if (!label) {
        // Without a label the count is at least 1, so a count of 0 reads "1 item".
        const int count = std::max(removedCount, 1);
        first = QString::number(count) + (count < 2 ? QLatin1String(" item") : QLatin1String(" items"));
    }
    return first + QStringLiteral(" \u00B7 ") + megabytesText(megabytes(freedBytes));
}

namespace {

std::optional<QString> failureSentence(int failedCount, int removedCount, qint64 freedBytes,
                                      const std::optional<QString> &reason)
{
    if (failedCount < 1)
        return std::nullopt;
    // "Nothing could be removed" only when neither an item nor a byte went. A folder deleted in
    // part falls through to the counted sentence.
    if (removedCount < 1 && freedBytes < 1)
        return reason ? QStringLiteral("Nothing could be removed. ") + *reason
                      : QStringLiteral("Nothing could be removed. It may be in use, or macOS may not allow it.");
    // Singular only for exactly 1; the fallback reason speaks of "They" either way.
    return QString::number(failedCount) + (failedCount == 1 ? QLatin1String(" item") : QLatin1String(" items"))
           + QStringLiteral(" couldn\u2019t be removed. ") + reason.value_or(QStringLiteral("They may be in use."));
}

} // namespace

std::optional<QString> sweepProblemSentence(int failedCount, int removedCount, qint64 freedBytes,
                                            bool historyUnsaved, const std::optional<QString> &reason)
{
    const std::optional<QString> failures = failureSentence(failedCount, removedCount, freedBytes, reason);
    if (!historyUnsaved)
        return failures;
    // With unsaved history, an empty failure text is passed when there were no failures.
    return withHistoryUnsaved(failures.value_or(QString()), true);
}

QString remadeSentence(int count)
{
    // Every count other than 1 takes the plural wording, 0 included.
    if (count == 1)
        return QStringLiteral("1 item went to the Trash, but something new has been made in its place since.");
    return QString::number(count)
           + QStringLiteral(" items went to the Trash, but something new has been made in their places since.");
}

std::optional<QString> sweepProblemSentence(const SweepOutcome &outcome)
{
    QString sentence = failureSentence(outcome.failedCount, int(outcome.removedIDs.size()), outcome.freedBytes,
                                       outcome.failureReason)
                           .value_or(QString());
    QStringList more;
    if (outcome.remadeCount > 0)
        more.append(remadeSentence(outcome.remadeCount));
    // The remade sentence comes before the outcome's own warnings, and the unsaved-history note
    // wraps everything. An empty result becomes nullopt.
    sentence = withHistoryUnsaved(withWarnings(sentence, more + outcome.warnings), outcome.historyUnsaved);
    if (sentence.isEmpty())
        return std::nullopt;
    return sentence;
}

} // namespace tidwick
