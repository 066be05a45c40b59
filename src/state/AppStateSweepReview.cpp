// The sweep review: the groups, the presets and the developer selection,
// all derived afresh from the lists on every read.
#include "state/AppState.h"

#include "state/SweepReview.h"

namespace tidwick {

QList<CleanupItem> AppState::allSweepItems() const
{
    return SweepLists{m_crumbItems, m_downloadItems, m_leftoverItems, m_backupItems}.all();
}

QList<SweepGroup> AppState::sweepGroups() const
{
    return SweepLists{m_crumbItems, m_downloadItems, m_leftoverItems, m_backupItems}.groups();
}

QList<CleanupItem> AppState::selectedSweepItems() const
{
    return selectedItems(allSweepItems(), m_sweepSelection);
}

QSet<QString> AppState::selectSafeSweepItems() const
{
    return idsOf(safeItems(allSweepItems()));
}

double AppState::readyMB() const
{
    return megabytesOf(safeItems(allSweepItems()));
}

std::optional<SweepPreset> AppState::sweepPreset() const
{
    return presetOf(m_sweepSelection, allSweepItems());
}

void AppState::applySweepPreset(std::optional<SweepPreset> preset)
{
    if (preset)
        setSweepSelection(selectionFor(*preset, allSweepItems()));
}

QVariant AppState::sweepPresetValue() const
{
    const auto preset = sweepPreset();
    return preset ? QVariant(int(*preset)) : QVariant();
}

void AppState::applySweepPresetValue(const QVariant &preset)
{
    bool ok = false;
    const int raw = preset.toInt(&ok);
    if (!preset.isValid() || preset.isNull() || !ok)
        return;
    for (SweepPreset known : {SweepPreset::safe, SweepPreset::all, SweepPreset::nothing})
        if (raw == int(known))
            applySweepPreset(known);
}

void AppState::setSweepItemsSelected(const QStringList &ids, bool selected)
{
    QSet<QString> selection = m_sweepSelection;
    for (const QString &id : ids)
        selected ? void(selection.insert(id)) : void(selection.remove(id));
    setSweepSelection(selection);
}

void AppState::setSweepItemExpanded(const QString &id, bool expanded)
{
    QSet<QString> expandedItems = m_expandedSweepItems;
    expanded ? void(expandedItems.insert(id)) : void(expandedItems.remove(id));
    setExpandedSweepItems(expandedItems);
}

QList<CleanupItem> AppState::allDevItems() const
{
    return m_devSections ? itemsOf(*m_devSections) : QList<CleanupItem>();
}

QList<CleanupItem> AppState::selectedDevItems() const
{
    return selectedItems(allDevItems(), m_devSelection);
}

QList<CleanupItem> AppState::safeDevItems() const
{
    return safeItems(allDevItems());
}

void AppState::setDevItemsSelected(const QStringList &ids, bool selected)
{
    QSet<QString> selection = m_devSelection;
    for (const QString &id : ids)
        selected ? void(selection.insert(id)) : void(selection.remove(id));
    setDevSelection(selection);
}

} // namespace tidwick
