/*
 * Builds trash cleanup items from a fixed description and their parts, and writes counted location
 * labels.
 */
#include "scan/TrashItems.h"

namespace tidwick {

CleanupItem trashItem(const ItemDescription &description, QList<CleanupPart> parts, const QString &location,
                      const QString &revealPath)
{
    CleanupItem item;
    item.id = description.id;
    item.name = description.name;
    item.safety = description.safety;
    item.explanation = description.explanation;
    item.location = location;
    item.revealURL = revealPath;
    item.action = CleanupAction::trash(std::move(parts));
    // Bytes are derived from the action's parts, so they always match what is trashed.
    item.bytes = item.action.partsBytes();
    return item;
}

QString countedLocation(const QString &place, qsizetype count, const QString &singular, const QString &plural)
{
    // A place "~/Downloads" with a count of 1 takes the singular noun; any other count, zero
    // included, takes the plural.
    return place + locationSeparator + QString::number(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}

} // namespace tidwick
