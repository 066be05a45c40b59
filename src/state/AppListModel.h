#pragma once

#include "model/InstalledApp.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <functional>

namespace tidwick {

// The uninstaller's grid: the visible applications, one row each, kept in
// step with AppState by small edits (a row inserted as an application
// arrives, removed, moved or changed) so that hundreds of rows never go
// out again because one changed.
class AppListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        NameRole,
        VersionRole,
        SizeMBRole,
        SizeTextRole,
        LastUsedTextRole,
        IconPathRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    // `now` dates the "last used" texts.
    explicit AppListModel(std::function<QDateTime()> now, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<InstalledApp> &rows() const { return m_rows; }

    // Makes the rows equal `target` with the fewest edits: rows that left
    // are removed, rows that moved are moved, new rows are inserted, and a
    // row whose application changed tells its change.
    void sync(const QList<InstalledApp> &target);
    void insertApp(qsizetype row, const InstalledApp &app);
    // The bundle path of the highlighted application; empty for none.
    void setSelectedPath(const QString &path);
    // The row showing the application at `path`; -1 when none does.
    Q_INVOKABLE int rowOf(const QString &path) const { return int(indexOfPath(path, 0)); }

signals:
    void countChanged();

private:
    void reorder(const QList<InstalledApp> &target);
    void insertRange(qsizetype row, const QList<InstalledApp> &apps);
    void removeRange(qsizetype first, qsizetype last);
    void moveTo(qsizetype from, qsizetype to);
    void replaceAt(qsizetype row, const InstalledApp &app);
    qsizetype indexOfPath(const QString &path, qsizetype from) const;

    std::function<QDateTime()> m_now;
    QList<InstalledApp> m_rows;
    QString m_selectedPath;
};

} // namespace tidwick
