#pragma once

#include "design/StorageChart.h"

#include <QAbstractListModel>

namespace tidwick {

// The rows of the biggest-items list for one folder. A new folder updates
// the rows in place, adding or removing only the difference, so the list
// keeps its delegates when the user moves through the map.
class StorageRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(tidwick::StorageNode node READ node WRITE setNode NOTIFY nodeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, SizeTextRole, ColorNameRole, FractionRole, OpensRole, UrlRole };

    using QAbstractListModel::QAbstractListModel;

    StorageNode node() const { return m_node; }
    void setNode(const StorageNode &node);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void nodeChanged();
    void countChanged();

private:
    StorageNode m_node;
    QList<StorageRow> m_rows;
};

} // namespace tidwick
