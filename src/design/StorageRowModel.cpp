/*
 * Keeps a list model's rows in step with storageRows of the current node by comparing the old rows
 * with the new. Surplus rows are removed first. Changed rows in the shared prefix are reported
 * with one dataChanged over their span. New rows are then appended, so views rebuild delegates
 * only for the difference.
 */
#include "design/StorageRowModel.h"

namespace tidwick {

void StorageRowModel::setNode(const StorageNode &node)
{
    // An equal node changes nothing and emits no signals.
    if (m_node == node)
        return;
    m_node = node;
    const QList<StorageRow> rows = storageRows(node);
    const qsizetype before = m_rows.size();
    const qsizetype kept = std::min(rows.size(), m_rows.size());
    if (rows.size() < m_rows.size()) {
        // Removing the surplus first leaves only the shared prefix, so the compare loop below
        // stays within the rows both lists have.
        beginRemoveRows({}, int(kept), int(m_rows.size() - 1));
        m_rows.resize(kept);
        endRemoveRows();
    }
    qsizetype firstChanged = kept;
    qsizetype lastChanged = -1;
    for (qsizetype i = 0; i < kept; ++i) {
        if (m_rows.at(i) == rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        firstChanged = std::min(firstChanged, i);
        lastChanged = i;
    }
    if (lastChanged >= 0)
        emit dataChanged(index(int(firstChanged)), index(int(lastChanged)));
    if (rows.size() > kept) {
        beginInsertRows({}, int(kept), int(rows.size() - 1));
        m_rows.append(rows.mid(kept));
        endInsertRows();
    }
    // nodeChanged comes after every row signal; countChanged comes only when the size differs.
    emit nodeChanged();
    if (m_rows.size() != before)
        emit countChanged();
}

int StorageRowModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no rows beneath it.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StorageRowModel::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range indices, like unknown roles below, give an invalid QVariant.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StorageRow &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.name;
    case SizeTextRole:
        return row.sizeText;
    case ColorNameRole:
        return row.colorName;
    case FractionRole:
        return row.fraction;
    case OpensRole:
        return row.opens;
    case UrlRole:
        return row.url;
    default:
        return {};
    }
}

QHash<int, QByteArray> StorageRowModel::roleNames() const
{
    // These role names are the names QML delegates read.
    return {{NameRole, "name"}, {SizeTextRole, "sizeText"}, {ColorNameRole, "colorName"},
            {FractionRole, "fraction"}, {OpensRole, "opens"},     {UrlRole, "url"}};
}

} // namespace tidwick
