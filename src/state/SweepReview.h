#pragma once

#include "model/CleanupItem.h"
#include "model/Formatters.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace tidwick {

// The four lists of the sweep review, in their fixed order.
struct SweepLists {
    const QList<CleanupItem> &crumbs;
    const QList<CleanupItem> &downloads;
    const QList<CleanupItem> &leftovers;
    const QList<CleanupItem> &backups;

    QList<CleanupItem> all() const;
    // The groups that hold items: "System Crumbs", "Downloads", "App
    // Leftovers", "iPhone Backups".
    QList<SweepGroup> groups() const;
};

// Items in list order whose id is in the selection.
QList<CleanupItem> selectedItems(const QList<CleanupItem> &items, const QSet<QString> &selection);
// Items whose safety is not "review": the ones ever chosen for the user.
QList<CleanupItem> safeItems(const QList<CleanupItem> &items);
QSet<QString> idsOf(const QList<CleanupItem> &items);

// Which preset a selection matches: "nothing" when it is empty; "safe" when
// it is exactly the safe items; "all" when it holds every current item's id.
// Sets, not counts: ids left over from vanished items never make up "all".
std::optional<SweepPreset> presetOf(const QSet<QString> &selection, const QList<CleanupItem> &items);
QSet<QString> selectionFor(SweepPreset preset, const QList<CleanupItem> &items);

// Every item of every section, section by section.
QList<CleanupItem> itemsOf(const QList<DevSection> &sections);

} // namespace tidwick
