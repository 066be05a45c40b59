/*
 * Builds removal actions, sums their parts and sorts findings; DevSection and SweepGroup give QML
 * their items through toVariantList, which builds a fresh list on each read.
 */
#include "model/CleanupItem.h"

#include "model/Bounds.h"

#include <algorithm>

namespace tidwick {

CleanupAction CleanupAction::trash(QList<CleanupPart> parts)
{
    // Fields of the other kind keep their defaults, so a trash action has no executable or
    // arguments.
    CleanupAction action;
    action.kind = Kind::trash;
    action.parts = std::move(parts);
    return action;
}

CleanupAction CleanupAction::command(QString executable, QStringList arguments)
{
    CleanupAction action;
    action.kind = Kind::command;
    action.executable = std::move(executable);
    action.arguments = std::move(arguments);
    return action;
}

qint64 CleanupAction::partsBytes() const
{
    qint64 sum = 0;
    // Saturating, so huge part sizes stop at the qint64 maximum instead of wrapping.
    for (const CleanupPart &part : parts)
        sum = saturatingAdd(sum, part.bytes);
    return sum;
}

QVariantList DevSection::itemList() const
{
    return toVariantList(items);
}

QVariantList SweepGroup::itemList() const
{
    return toVariantList(items);
}

void sortBySizeDescending(QList<CleanupItem> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const CleanupItem &a, const CleanupItem &b) { return a.bytes > b.bytes; });
}

} // namespace tidwick
