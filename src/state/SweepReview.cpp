/*
 * Stateless helpers behind the sweep review: they work out which items are selected, safe or
 * present, which preset a set of ticked ids matches, and whether ticks survive a rescan.
 * SweepLists visits its four lists through forEach in the order crumbs, downloads, leftovers,
 * backups. Its answers therefore match the free functions run over one concatenated list, without
 * building that list. Callers pass the current items and selection on each call.
 */
#include "state/SweepReview.h"


namespace tidwick {

QList<CleanupItem> SweepLists::all() const
{
    QList<CleanupItem> items;
    // Reserved for the total of the four lists, so the appends in forEach never reallocate.
    items.reserve(crumbs.size() + downloads.size() + leftovers.size() + backups.size());
    forEach([&items](const CleanupItem &item) { items.append(item); });
    return items;
}

QSet<QString> SweepLists::ids() const
{
    QSet<QString> ids;
    forEach([&ids](const CleanupItem &item) { ids.insert(item.id); });
    return ids;
}

QSet<QString> SweepLists::safeIds() const
{
    QSet<QString> ids;
    forEach([&ids](const CleanupItem &item) {
        if (item.safety != Safety::review)
            ids.insert(item.id);
    });
    return ids;
}

QList<CleanupItem> SweepLists::selected(const QSet<QString> &selection) const
{
    QList<CleanupItem> chosen;
    forEach([&](const CleanupItem &item) {
        if (selection.contains(item.id))
            chosen.append(item);
    });
    return chosen;
}

QList<SweepGroup> SweepLists::groups() const
{
    // Built in forEach's fixed order; the loop then drops empty groups, so a review holding only
    // downloads returns a single group.
    const SweepGroup candidates[] = {
        {QStringLiteral("System Crumbs"), QStringLiteral("sparkles"), crumbs},
        {QStringLiteral("Downloads"), QStringLiteral("arrow.down.to.line"), downloads},
        {QStringLiteral("App Leftovers"), QStringLiteral("shippingbox"), leftovers},
        {QStringLiteral("iPhone Backups"), QStringLiteral("iphone"), backups},
    };
    QList<SweepGroup> groups;
    for (const SweepGroup &group : candidates)
        if (!group.items.isEmpty())
            groups.append(group);
    return groups;
}

QList<CleanupItem> selectedItems(const QList<CleanupItem> &items, const QSet<QString> &selection)
{
    QList<CleanupItem> chosen;
    for (const CleanupItem &item : items)
        if (selection.contains(item.id))
            chosen.append(item);
    return chosen;
}

QList<CleanupItem> safeItems(const QList<CleanupItem> &items)
{
    QList<CleanupItem> safe;
    for (const CleanupItem &item : items)
        if (item.safety != Safety::review)
            safe.append(item);
    return safe;
}

QSet<QString> idsOf(const QList<CleanupItem> &items)
{
    QSet<QString> ids;
    for (const CleanupItem &item : items)
        ids.insert(item.id);
    return ids;
}

std::optional<SweepPreset> presetOf(const QSet<QString> &selection, const QList<CleanupItem> &items)
{
    return presetOfIds(selection, idsOf(safeItems(items)), idsOf(items));
}

std::optional<SweepPreset> presetOfIds(const QSet<QString> &selection, const QSet<QString> &safeIds,
                                       const QSet<QString> &allIds)
{
    // The order of checks matters. An empty selection is "nothing" even when there are no safe
    // items. A selection equal to the safe ids reads as "safe" even when every item is safe, so it
    // would also cover all ids.
    if (selection.isEmpty())
        return SweepPreset::nothing;
    if (selection == safeIds)
        return SweepPreset::safe;
    // Extra ids beyond allIds are allowed; only a missing one rules out "all". Without the
    // emptiness check, an empty allIds would be contained in any selection.
    if (!allIds.isEmpty() && selection.contains(allIds))
        return SweepPreset::all;
    return std::nullopt;
}

QSet<QString> selectionFor(SweepPreset preset, const QList<CleanupItem> &items)
{
    // The flat list stands in as the crumbs list beside three empty lists, so both overloads share
    // one switch. The empty list is static because SweepLists holds references.
    static const QList<CleanupItem> none;
    return selectionFor(preset, SweepLists{items, none, none, none});
}

bool tickHolds(const CleanupItem &ticked, const CleanupItem &now)
{
    const auto paths = [](const CleanupAction &action) {
        QSet<QString> urls;
        for (const CleanupPart &part : action.parts)
            urls.insert(part.url);
        return urls;
    };
    // Paths are compared as sets: ticked {a, b} against now {a} holds, but against now {a, c} it
    // fails because c was never ticked.
    return ticked.id == now.id && ticked.safety == now.safety && ticked.action.kind == now.action.kind
           && ticked.action.executable == now.action.executable
           && ticked.action.arguments == now.action.arguments
           && paths(ticked.action).contains(paths(now.action));
}

QSet<QString> staleSelection(const QSet<QString> &selection, const QList<CleanupItem> &before,
                             const QList<CleanupItem> &after)
{
    // These are pointers into before, which stays untouched during the call. When an id repeats,
    // the item inserted last wins.
    QHash<QString, const CleanupItem *> ticked;
    for (const CleanupItem &item : before)
        if (selection.contains(item.id))
            ticked.insert(item.id, &item);
    QSet<QString> stale;
    for (const CleanupItem &item : after) {
        if (!selection.contains(item.id))
            continue;
        const CleanupItem *was = ticked.value(item.id);
        // A null entry means the id was ticked but before had no such item, so the tick came from
        // an older list.
        if (!was || !tickHolds(*was, item))
            stale.insert(item.id);
    }
    return stale;
}

QString sweepNote(const std::optional<QString> &problem, bool useTrash)
{
    // A reported problem replaces the usual note about where a sweep sends items.
    if (problem)
        return *problem;
    return useTrash ? QStringLiteral("Goes to the Trash. Nothing is permanently deleted.")
                    : QStringLiteral("Deleted right away. This can\u2019t be undone.");
}

QString sweepActionTitle(bool useTrash)
{
    return useTrash ? QStringLiteral("Move to Trash") : QStringLiteral("Delete");
}

QSet<QString> selectionFor(SweepPreset preset, const SweepLists &lists)
{
    switch (preset) {
    case SweepPreset::safe:
        return lists.safeIds();
    case SweepPreset::all:
        return lists.ids();
    case SweepPreset::nothing:
        break;
    }
    return {};
}

QList<CleanupItem> itemsOf(const QList<DevSection> &sections)
{
    QList<CleanupItem> items;
    for (const DevSection &section : sections)
        items += section.items;
    return items;
}

} // namespace tidwick
