#include "state/SweepReview.h"

namespace tidwick {

QList<CleanupItem> SweepLists::all() const
{
    return crumbs + downloads + leftovers + backups;
}

QList<SweepGroup> SweepLists::groups() const
{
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
    if (selection.isEmpty())
        return SweepPreset::nothing;
    if (selection == idsOf(safeItems(items)))
        return SweepPreset::safe;
    if (!items.isEmpty() && selection.contains(idsOf(items)))
        return SweepPreset::all;
    return std::nullopt;
}

QSet<QString> selectionFor(SweepPreset preset, const QList<CleanupItem> &items)
{
    switch (preset) {
    case SweepPreset::safe:
        return idsOf(safeItems(items));
    case SweepPreset::all:
        return idsOf(items);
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
