/*
 * Presents four cleanup lists as one flat Qt list model. Each non-empty group contributes a head
 * row followed by its item rows, and an empty group contributes no rows at all. Row positions are
 * never stored; firstRow and positionOf recompute them from the group sizes on each call.
 * setItems, setSelection and setExpanded compare new state with old and emit the narrowest
 * insertions, removals and dataChanged notices they can. They then refresh the cached id sets,
 * counts and lazily summed sizes behind the properties.
 */
#include "state/SweepReviewModel.h"

#include "model/DistinctPaths.h"
#include "model/Formatters.h"
#include "state/SweepReview.h"

namespace tidwick {

namespace {

// A head has no item's fields and an item no head's: each reads as an
// empty value of its type, so a delegate can take every role.
QVariant emptyValue(int role)
{
    // Roles below IsGroupRole, such as Qt's own roles other than display, give an invalid QVariant
    // rather than a typed empty value.
    if (role < SweepReviewModel::IsGroupRole)
        return {};
    switch (role) {
    case SweepReviewModel::SafetyRole:
    case SweepReviewModel::CheckStateRole:
        return 0;
    case SweepReviewModel::ExpandedRole:
    case SweepReviewModel::LastInGroupRole:
        return false;
    default:
        return QString();
    }
}

} // namespace

SweepReviewModel::SweepReviewModel(QObject *parent) : QAbstractListModel(parent)
{
    // These are the same names and icons SweepLists::groups uses, in Group order.
    const std::pair<QString, QString> faces[groupCount] = {
        {QStringLiteral("System Crumbs"), QStringLiteral("sparkles")},
        {QStringLiteral("Downloads"), QStringLiteral("arrow.down.to.line")},
        {QStringLiteral("App Leftovers"), QStringLiteral("shippingbox")},
        {QStringLiteral("iPhone Backups"), QStringLiteral("iphone")},
    };
    for (int group = 0; group < groupCount; ++group) {
        m_groups[group].name = faces[group].first;
        m_groups[group].icon = faces[group].second;
    }
}

qsizetype SweepReviewModel::rowsOf(const GroupRows &rows)
{
    // An empty group has no head either, so it takes no rows; otherwise it has one head plus one
    // row per item.
    return rows.items.isEmpty() ? 0 : rows.items.size() + 1;
}

int SweepReviewModel::rowCount(const QModelIndex &parent) const
{
    // The row just past the last group equals the total row count. A valid parent gets zero
    // because the list is flat.
    return parent.isValid() ? 0 : firstRow(groupCount);
}

int SweepReviewModel::firstRow(int group) const
{
    qsizetype row = 0;
    for (int g = 0; g < group; ++g)
        row += rowsOf(m_groups[g]);
    return int(row);
}

SweepReviewModel::Position SweepReviewModel::positionOf(int row) const
{
    for (int group = 0; group < groupCount; ++group) {
        const qsizetype rows = rowsOf(m_groups[group]);
        // Example with groups of 2, 0 and 3 items (3, 0 and 4 rows): row 3 passes group 0 and
        // becomes row 0 of group 2, the head (item -1); row 4 gives item 0 of group 2.
        if (row < rows)
            return {group, row - 1};
        row -= int(rows);
    }
    // A row past the end returns group -1, which data treats as no row.
    return {};
}

QVariant SweepReviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0)
        return {};
    const Position at = positionOf(index.row());
    if (at.group < 0)
        return {};
    const GroupRows &rows = m_groups[at.group];
    switch (role) {
    case IsGroupRole:
        // IsGroupRole and GroupRole are answered the same way for heads and items, before the
        // split.
        return at.item < 0;
    case GroupRole:
        return at.group;
    default:
        return at.item < 0 ? headData(rows, at.group, role) : itemData(rows, at.item, role);
    }
}

QVariant SweepReviewModel::headData(const GroupRows &rows, int group, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return rows.name;
    case IconRole:
        return rows.icon;
    case CountTextRole:
        return itemCountText(rows.items.size());
    case SizeTextRole:
        return megabytesText(megabytesCountedOnce(rows.items));
    case CheckStateRole:
        return int(groupCheck(Group(group)));
    default:
        return emptyValue(role);
    }
}

QVariant SweepReviewModel::itemData(const GroupRows &rows, qsizetype item, int role) const
{
    const CleanupItem &found = rows.items.at(item);
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return found.name;
    case SizeTextRole:
        return megabytesText(megabytes(found.bytes));
    case CheckStateRole:
        // An item's box is only on or off; mixed is reserved for heads.
        return int(m_selection.contains(found.id) ? Check::on : Check::off);
    case ItemIdRole:
        return found.id;
    case SafetyRole:
        return int(found.safety);
    case LocationRole:
        return found.location;
    case ExplanationRole:
        return found.explanation;
    case RevealPathRole:
        return found.revealPath();
    case ExpandedRole:
        return m_expanded.contains(found.id);
    case LastInGroupRole:
        return item == rows.items.size() - 1;
    default:
        return emptyValue(role);
    }
}

QHash<int, QByteArray> SweepReviewModel::roleNames() const
{
    return {
        {IsGroupRole, "isGroup"},
        {GroupRole, "group"},
        {NameRole, "name"},
        {IconRole, "icon"},
        {CountTextRole, "countText"},
        {SizeTextRole, "sizeText"},
        {CheckStateRole, "checkState"},
        {ItemIdRole, "itemId"},
        {SafetyRole, "safety"},
        {LocationRole, "location"},
        {ExplanationRole, "explanation"},
        {RevealPathRole, "revealPath"},
        {ExpandedRole, "expanded"},
        {LastInGroupRole, "lastInGroup"},
    };
}

SweepReviewModel::Check SweepReviewModel::groupCheck(Group group) const
{
    const GroupRows &rows = m_groups.at(group);
    // Example: 0 of 5 selected is off, 5 of 5 is on and 2 of 5 is mixed. The selected count comes
    // from the last recountSelection.
    if (rows.selected == 0)
        return Check::off;
    return rows.selected == rows.items.size() ? Check::on : Check::mixed;
}

QString SweepReviewModel::foundText() const
{
    return megabytesText(foundMB()) + QStringLiteral(" found");
}

QString SweepReviewModel::selectedCountText() const
{
    return itemCountText(m_selectedCount);
}

QString SweepReviewModel::selectedSizeText() const
{
    return megabytesText(selectedMB());
}

std::optional<SweepPreset> SweepReviewModel::preset() const
{
    return presetOfIds(m_selection, m_safeIds, m_allIds);
}

QVariant SweepReviewModel::presetValue() const
{
    const auto matched = preset();
    return matched ? QVariant(int(*matched)) : QVariant();
}

void SweepReviewModel::setItems(Group group, const QList<CleanupItem> &items)
{
    GroupRows &rows = m_groups[group];
    // An identical list changes nothing and emits nothing, including when both lists are empty.
    if (rows.items == items)
        return;
    const int countBefore = rowCount();
    const int first = firstRow(group);
    if (rows.items.isEmpty()) {
        // The range is inclusive and one longer than the items, so an empty group gains its head
        // row at first along with every item row.
        beginInsertRows({}, first, first + int(items.size()));
        rows.items = items;
        endInsertRows();
    } else if (items.isEmpty()) {
        // Likewise, the removal takes the head away with the items.
        beginRemoveRows({}, first, first + int(rows.items.size()));
        rows.items.clear();
        endRemoveRows();
    } else {
        // Neither path leaves the group empty, so the head row stays; only its count and size
        // texts are told to refresh.
        if (!shrinkInPlace(group, items))
            replaceItemRows(group, items);
        headChanged(group, {CountTextRole, SizeTextRole});
    }
    // Both recounts run after the rows settle, so the cached ids and sums reflect the new list.
    recountItems();
    recountSelection();
    if (rowCount() != countBefore)
        emit countChanged();
}

// A sweep or the ignore list only takes items away: when the new list is
// the old one less some items, only those rows go and the others stay,
// refreshed where their values changed.
bool SweepReviewModel::shrinkInPlace(int group, const QList<CleanupItem> &items)
{
    QList<CleanupItem> &old = m_groups[group].items;
    QList<bool> kept(old.size(), false);
    qsizetype next = 0;
    // This is a greedy, in-order match of ids. Old [a, b, c, d] with new [a, c] keeps a and c. New
    // [c, a] fails because the order must hold.
    for (qsizetype i = 0; i < old.size() && next < items.size(); ++i)
        if (old.at(i).id == items.at(next).id)
            kept[i] = true, ++next;
    // A new id left unmatched means the list did more than shrink, so the caller replaces the rows
    // instead.
    if (next < items.size())
        return false;
    const int firstItemRow = firstRow(group) + 1;
    // Runs of unkept rows are removed from the back, so earlier indices stay correct. For [a, b,
    // c, d] keeping a and c, row d goes first, then b.
    for (qsizetype end = old.size(); end > 0;) {
        qsizetype last = end - 1;
        while (last >= 0 && kept.at(last))
            --last;
        if (last < 0)
            break;
        qsizetype from = last;
        while (from > 0 && !kept.at(from - 1))
            --from;
        beginRemoveRows({}, firstItemRow + int(from), firstItemRow + int(last));
        old.remove(from, last - from + 1);
        endRemoveRows();
        end = from;
    }
    // The kept rows now line up one to one with items, since exactly items.size() of them were
    // kept.
    updateChangedRows(group, items);
    return true;
}

// One notice per run of changed rows: a rescan that finds the same items
// with new sizes tells each group once, not each of thousands of rows.
void SweepReviewModel::updateChangedRows(int group, const QList<CleanupItem> &items)
{
    QList<CleanupItem> &rows = m_groups[group].items;
    qsizetype runStart = -1;
    // Running one index past the end flushes a run still open at the last item.
    for (qsizetype i = 0; i <= items.size(); ++i) {
        if (i < items.size() && !(rows.at(i) == items.at(i))) {
            rows[i] = items.at(i);
            runStart = runStart < 0 ? i : runStart;
        } else if (runStart >= 0) {
            // Empty roles tell views that every role of those rows may have changed.
            itemRowsChanged(group, runStart, i - 1, {});
            runStart = -1;
        }
    }
    // The row that now closes the card draws the card's foot.
    itemRowsChanged(group, rows.size() - 1, rows.size() - 1, {LastInGroupRole});
}

// A new scan's list: the new rows come in under the head, then the old
// ones below them go, so the card keeps its head all along.
void SweepReviewModel::replaceItemRows(int group, const QList<CleanupItem> &items)
{
    QList<CleanupItem> &rows = m_groups[group].items;
    const int firstItemRow = firstRow(group) + 1;
    const qsizetype oldCount = rows.size();
    // Example: 3 old items, 2 new, items starting at row 5. Rows 5–6 are inserted, then the old
    // items, now at rows 7–9, are removed.
    beginInsertRows({}, firstItemRow, firstItemRow + int(items.size()) - 1);
    rows = items + rows;
    endInsertRows();
    beginRemoveRows({}, firstItemRow + int(items.size()), firstItemRow + int(items.size() + oldCount) - 1);
    // Truncating to the new length drops the old items, which now follow the new ones.
    rows.resize(items.size());
    endRemoveRows();
}

void SweepReviewModel::itemRowsChanged(int group, qsizetype first, qsizetype last, const QList<int> &roles)
{
    const int firstItemRow = firstRow(group) + 1;
    // Item indices are offset past the group's head row.
    emit dataChanged(index(firstItemRow + int(first)), index(firstItemRow + int(last)), roles);
}

void SweepReviewModel::headChanged(int group, const QList<int> &roles)
{
    // An empty group has no head row to refresh.
    if (m_groups[group].items.isEmpty())
        return;
    const QModelIndex head = index(firstRow(group));
    emit dataChanged(head, head, roles);
}

void SweepReviewModel::setSelection(const QSet<QString> &selection)
{
    if (selection == m_selection)
        return;
    // Only ids whose tick flipped, in either direction, are told to refresh.
    const QSet<QString> changed = (selection - m_selection) + (m_selection - selection);
    m_selection = selection;
    idsChanged(changed, CheckStateRole);
    recountSelection();
}

void SweepReviewModel::setExpanded(const QSet<QString> &expanded)
{
    if (expanded == m_expanded)
        return;
    const QSet<QString> changed = (expanded - m_expanded) + (m_expanded - expanded);
    m_expanded = expanded;
    idsChanged(changed, ExpandedRole);
}

// One notice per group over the span of rows whose value changed: the
// delegates that exist read it again, the rest are made with it later.
void SweepReviewModel::idsChanged(const QSet<QString> &changed, int role)
{
    for (int group = 0; group < groupCount; ++group) {
        const QList<CleanupItem> &items = m_groups[group].items;
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!changed.contains(items.at(i).id))
                continue;
            // Example: changed ids at items 2 and 900 give one notice over rows 2 to 900, with the
            // unchanged rows between included.
            first = first < 0 ? i : first;
            last = i;
        }
        if (first >= 0)
            itemRowsChanged(group, first, last, {role});
    }
}

// What the lists alone decide: every id, the safe ones; the found size
// when asked.
void SweepReviewModel::recountItems()
{
    m_safeIds.clear();
    m_allIds.clear();
    // The found size is only cleared here; foundMB sums it again when next read.
    m_foundMB.reset();
    // Sized once: a rescan brings thousands of ids four lists at a time.
    qsizetype total = 0;
    for (const GroupRows &rows : m_groups)
        total += rows.items.size();
    m_allIds.reserve(total);
    m_safeIds.reserve(total);
    for (const GroupRows &rows : m_groups) {
        for (const CleanupItem &item : rows.items) {
            m_allIds.insert(item.id);
            // Safe means any safety other than review, as in safeItems.
            if (item.safety != Safety::review)
                m_safeIds.insert(item.id);
        }
    }
}

double SweepReviewModel::foundMB() const
{
    if (!m_foundMB) {
        QList<SizedPath> found;
        for (const GroupRows &rows : m_groups)
            for (const CleanupItem &item : rows.items)
                appendSizedPaths(item, found);
        // A folder two groups hold is one folder on the disk.
        m_foundMB = megabytes(bytesCountedOnce(found));
    }
    return *m_foundMB;
}

// The selected count and the heads' check boxes; the size when asked.
void SweepReviewModel::recountSelection()
{
    m_selectedCount = 0;
    m_selectedMB.reset();
    for (int group = 0; group < groupCount; ++group) {
        GroupRows &rows = m_groups[group];
        // The face is read before and after this group is recounted, and the head is notified only
        // when the two differ.
        const Check before = groupCheck(Group(group));
        rows.selected = 0;
        for (const CleanupItem &item : std::as_const(rows.items))
            rows.selected += m_selection.contains(item.id) ? 1 : 0;
        m_selectedCount += rows.selected;
        if (groupCheck(Group(group)) != before)
            headChanged(group, {CheckStateRole});
    }
    // Emitted on every recount, even when no count changed.
    emit totalsChanged();
}

double SweepReviewModel::selectedMB() const
{
    // Like foundMB, this is summed on the first read after recountSelection clears it.
    if (!m_selectedMB) {
        QList<SizedPath> selected;
        for (const GroupRows &rows : m_groups)
            for (const CleanupItem &item : rows.items)
                if (m_selection.contains(item.id))
                    appendSizedPaths(item, selected);
        m_selectedMB = megabytes(bytesCountedOnce(selected));
    }
    return *m_selectedMB;
}

} // namespace tidwick
