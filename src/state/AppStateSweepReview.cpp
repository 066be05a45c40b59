// The sweep review: the groups, the presets and the developer selection,
// derived afresh from the lists on every read, and the screen's rows,
// which follow the lists by rows.
#include "state/AppState.h"

#include "state/SweepReview.h"

namespace tidwick {

QList<CleanupItem> AppState::allSweepItems() const
{
    // Each of these reads builds a new SweepLists from copies of the four lists, so the result
    // always follows the lists as they stand now.
    return sweepLists().all();
}

QList<SweepGroup> AppState::sweepGroups() const
{
    return sweepLists().groups();
}

QList<CleanupItem> AppState::selectedSweepItems() const
{
    // Selected ids that no longer match any listed item don't add anything to the result.
    return sweepLists().selected(m_sweepSelection);
}

QSet<QString> AppState::selectSafeSweepItems() const
{
    // Although the name says select, this only returns the safe ids; the selection itself is not
    // changed.
    return sweepLists().safeIds();
}

double AppState::readyMB() const
{
    // This is the figure that remindIfReady compares when deciding whether to post the reminder.
    return megabytes(foundBytes(readyScope));
}

std::optional<SweepPreset> AppState::sweepPreset() const
{
    const SweepLists lists = sweepLists();
    // The preset is not stored anywhere; it is worked out each time by comparing the selection
    // with the safe ids and with all ids.
    return presetOfIds(m_sweepSelection, lists.safeIds(), lists.ids());
}

void AppState::applySweepPreset(std::optional<SweepPreset> preset)
{
    // With no preset the selection stays as it is.
    if (preset)
        setSweepSelection(selectionFor(*preset, sweepLists()));
}

QVariant AppState::sweepPresetValue() const
{
    const auto preset = sweepPreset();
    // The preset is passed as an int, or as an invalid QVariant when there is none.
    return preset ? QVariant(int(*preset)) : QVariant();
}

void AppState::applySweepPresetValue(const QVariant &preset)
{
    bool ok = false;
    const int raw = preset.toInt(&ok);
    // A value that is invalid, null or not an integer is ignored.
    if (!preset.isValid() || preset.isNull() || !ok)
        return;
    // An integer that equals none of the three presets matches nothing here, so the selection
    // stays as it is.
    for (SweepPreset known : {SweepPreset::safe, SweepPreset::all, SweepPreset::nothing})
        if (raw == int(known))
            applySweepPreset(known);
}

void AppState::setSweepItemsSelected(const QStringList &ids, bool selected)
{
    // The changes are made on a copy and applied with a single setSweepSelection call for the
    // whole batch, not once per id.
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

void AppState::setUpSweepRows()
{
    m_sweepRows = new SweepReviewModel(this);
    using Group = SweepReviewModel::Group;
    // Each list's change signal is paired with the review group whose rows show that list.
    const std::pair<void (AppState::*)(), Group> lists[] = {
        {&AppState::crumbItemsChanged, Group::crumbs},
        {&AppState::downloadItemsChanged, Group::downloads},
        {&AppState::leftoverItemsChanged, Group::leftovers},
        {&AppState::backupItemsChanged, Group::backups},
    };
    for (const auto &[changed, group] : lists)
        connect(this, changed, this, [this, group = group] { m_sweepRows->setItems(group, sweepList(group)); });
    connect(this, &AppState::sweepSelectionChanged, this, [this] { m_sweepRows->setSelection(m_sweepSelection); });
    connect(this, &AppState::expandedSweepItemsChanged, this,
            [this] { m_sweepRows->setExpanded(m_expandedSweepItems); });
    // The sweep note depends on both the problem and the trash setting, so a change to either one
    // announces it.
    for (auto changed : {&AppState::sweepProblemChanged, &AppState::alwaysUseTrashChanged})
        connect(this, changed, this, &AppState::sweepNoteChanged);
}

SweepLists AppState::sweepLists() const
{
    return SweepLists{m_crumbItems, m_downloadItems, m_leftoverItems, m_backupItems};
}

const QList<CleanupItem> &AppState::sweepList(int group) const
{
    // Any group value that is not crumbs, downloads or leftovers, including one out of range,
    // falls through to the backups list.
    switch (SweepReviewModel::Group(group)) {
    case SweepReviewModel::crumbs:
        return m_crumbItems;
    case SweepReviewModel::downloads:
        return m_downloadItems;
    case SweepReviewModel::leftovers:
        return m_leftoverItems;
    case SweepReviewModel::backups:
        break;
    }
    return m_backupItems;
}

void AppState::replaceSweepList(QList<CleanupItem> &list, QList<CleanupItem> items, void (AppState::*changed)())
{
    // A rescan (or the menu-bar undo's) may replace a list under a selection
    // made on the old one: an id must not carry its tick over to something
    // the user never saw ticked.
    const QSet<QString> stale = staleSelection(m_sweepSelection, list, items);
    // The stale ids have to be worked out before this move, while the old list is still available
    // for comparison.
    list = std::move(items);
    // The cached byte figures describe the old lists, so they are cleared here.
    m_foundBytes.clear();
    emit(this->*changed)();
    // The selection is trimmed after the list change has been emitted, and only when there are
    // stale ids to remove.
    if (!stale.isEmpty())
        setSweepSelection(QSet<QString>(m_sweepSelection).subtract(stale));
}

QString AppState::sweepNote() const
{
    return tidwick::sweepNote(m_sweepProblem, m_alwaysUseTrash);
}

QString AppState::sweepActionTitle() const
{
    return tidwick::sweepActionTitle(m_alwaysUseTrash);
}

void AppState::toggleSweepGroup(int group)
{
    // The group is checked against the valid range before the int is cast to the enum.
    if (group < 0 || group >= SweepReviewModel::groupCount)
        return;
    // If a group is fully ticked, this unticks all of it; otherwise every item gets ticked. For
    // example, with 2 of 5 ticked, all 5 end up ticked.
    const bool allTicked = m_sweepRows->groupCheck(SweepReviewModel::Group(group)) == SweepReviewModel::Check::on;
    QStringList ids;
    for (const CleanupItem &item : sweepList(group))
        ids.append(item.id);
    setSweepItemsSelected(ids, !allTicked);
}

void AppState::toggleSweepItem(const QString &id)
{
    setSweepItemsSelected({id}, !m_sweepSelection.contains(id));
}

void AppState::toggleSweepItemExpanded(const QString &id)
{
    setSweepItemExpanded(id, !m_expandedSweepItems.contains(id));
}

void AppState::sweepReviewAppeared()
{
    // The first time the review appears, a scan starts, unless a scan has already been done or one
    // is running.
    if (!m_scannedAt && m_scanPhase != ScanPhase::scanning)
        startScan(false);
}

void AppState::sweepReviewSelection()
{
    // Read now, not when the screen last drew: only what is ticked on the
    // lists as they stand goes.
    sweepSelected(selectedSweepItems(), std::nullopt);
}

QList<CleanupItem> AppState::allDevItems() const
{
    // With no developer sections, this returns an empty list, so the selection and safe helpers
    // below also return nothing.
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
    // This mirrors setSweepItemsSelected but works on the developer selection.
    QSet<QString> selection = m_devSelection;
    for (const QString &id : ids)
        selected ? void(selection.insert(id)) : void(selection.remove(id));
    setDevSelection(selection);
}

} // namespace tidwick
