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

    // The same answers as the free functions below over all(), without
    // copying thousands of items on every change of a tick.
    QSet<QString> ids() const;
    QSet<QString> safeIds() const;
    QList<CleanupItem> selected(const QSet<QString> &selection) const;

    template <typename Visit>
    void forEach(Visit &&visit) const
    {
        for (const QList<CleanupItem> *list : {&crumbs, &downloads, &leftovers, &backups})
            for (const CleanupItem &item : *list)
                visit(item);
    }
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
// The same over the ids of the safe items and of every item, kept by a
// reader that asks on every change of the selection.
std::optional<SweepPreset> presetOfIds(const QSet<QString> &selection, const QSet<QString> &safeIds,
                                       const QSet<QString> &allIds);
QSet<QString> selectionFor(SweepPreset preset, const QList<CleanupItem> &items);
QSet<QString> selectionFor(SweepPreset preset, const SweepLists &lists);

// Whether a tick given to `ticked` still holds for `now`, a later reading
// of the same id: the same safety and command, and no path that `ticked`
// did not have. A finding that shrank (a sweep took part of it, a folder
// was ignored) keeps its tick; one that grew or changed loses it.
bool tickHolds(const CleanupItem &ticked, const CleanupItem &now);

// The ticked ids that `after` gives to an item the tick was not given to:
// one that `before` held under that id but that is now something else, or
// one that `before` did not hold at all (a tick left from an older list).
// Ids that `after` lacks are left to whoever took their items away.
QSet<QString> staleSelection(const QSet<QString> &selection, const QList<CleanupItem> &before,
                             const QList<CleanupItem> &after);

// The sweep review's footer: the last sweep's problem, else where a sweep goes.
QString sweepNote(const std::optional<QString> &problem, bool useTrash);
// The sweep button's title.
QString sweepActionTitle(bool useTrash);

// Every item of every section, section by section.
QList<CleanupItem> itemsOf(const QList<DevSection> &sections);

} // namespace tidwick
