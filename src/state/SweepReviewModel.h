#pragma once

#include "model/CleanupItem.h"

#include <QAbstractListModel>
#include <QSet>
#include <array>
#include <optional>

namespace tidwick {

// The sweep review's list, flat: each group that holds items gives one row
// for the head of its card and then one row per item, so that a list view
// makes only the rows on screen. It follows the four lists, the selection
// and the expanded rows by rows (a tick tells only the rows it changed),
// and keeps the sums and the preset the screen shows.
class SweepReviewModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool hasGroups READ hasGroups NOTIFY countChanged)
    // "1.2 GB found": every item of every group, selected or not.
    Q_PROPERTY(QString foundText READ foundText NOTIFY totalsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY totalsChanged)
    Q_PROPERTY(QString selectedCountText READ selectedCountText NOTIFY totalsChanged)
    Q_PROPERTY(QString selectedSizeText READ selectedSizeText NOTIFY totalsChanged)
    // The SweepPreset the selection matches; undefined for none.
    Q_PROPERTY(QVariant preset READ presetValue NOTIFY totalsChanged)

public:
    // The groups, in the order the screen shows them.
    enum Group { crumbs, downloads, leftovers, backups };
    Q_ENUM(Group)
    static constexpr int groupCount = 4;

    // A check box's face, as the design's CheckState numbers them.
    enum class Check { on = 0, off = 1, mixed = 2 };

    enum Role {
        IsGroupRole = Qt::UserRole + 1,  // the head of a card, else an item
        GroupRole,                       // the Group the row belongs to
        NameRole,                        // the group's or the item's
        IconRole,                        // head: the group's symbol
        CountTextRole,                   // head: "2 items"
        SizeTextRole,
        CheckStateRole,                  // a Check: on, off, or (head) mixed
        ItemIdRole,
        SafetyRole,
        LocationRole,
        ExplanationRole,
        RevealPathRole,                  // "" when the item has no place to show
        ExpandedRole,
        LastInGroupRole,                 // the row that closes its card
    };
    Q_ENUM(Role)

    explicit SweepReviewModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    bool hasGroups() const { return rowCount() > 0; }
    QString foundText() const;
    int selectedCount() const { return m_selectedCount; }
    QString selectedCountText() const;
    QString selectedSizeText() const;
    std::optional<SweepPreset> preset() const;
    QVariant presetValue() const;

    const QList<CleanupItem> &items(Group group) const { return m_groups.at(group).items; }
    Check groupCheck(Group group) const;

    void setItems(Group group, const QList<CleanupItem> &items);
    void setSelection(const QSet<QString> &selection);
    void setExpanded(const QSet<QString> &expanded);

signals:
    void countChanged();
    void totalsChanged();

private:
    struct GroupRows {
        QString name;
        QString icon;
        QList<CleanupItem> items;
        qsizetype selected = 0;  // items whose id is in the selection
    };
    struct Position {
        int group = -1;
        qsizetype item = -1;  // -1: the head
    };

    static qsizetype rowsOf(const GroupRows &rows);
    int firstRow(int group) const;
    Position positionOf(int row) const;
    QVariant headData(const GroupRows &rows, int group, int role) const;
    QVariant itemData(const GroupRows &rows, qsizetype item, int role) const;

    bool shrinkInPlace(int group, const QList<CleanupItem> &items);
    void replaceItemRows(int group, const QList<CleanupItem> &items);
    void updateChangedRows(int group, const QList<CleanupItem> &items);
    void itemRowsChanged(int group, qsizetype first, qsizetype last, const QList<int> &roles);
    void headChanged(int group, const QList<int> &roles);
    void idsChanged(const QSet<QString> &changed, int role);
    void recountItems();
    void recountSelection();
    double foundMB() const;
    double selectedMB() const;

    std::array<GroupRows, groupCount> m_groups;
    QSet<QString> m_selection;
    QSet<QString> m_expanded;
    // Kept with the lists, so a change of the selection walks nothing twice.
    QSet<QString> m_safeIds;
    QSet<QString> m_allIds;
    // Summed when first read after a change: a scan's lists arrive one by
    // one while no screen shows these sums, and each sum sorts every part.
    mutable std::optional<double> m_foundMB;
    mutable std::optional<double> m_selectedMB;
    qsizetype m_selectedCount = 0;
};

} // namespace tidwick
