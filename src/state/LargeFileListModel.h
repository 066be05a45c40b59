#pragma once

#include "model/LargeFile.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QSet>
#include <functional>
#include <optional>

namespace tidwick {

// The rows of the large-file table: the filtered files in display order,
// with the texts a row shows. It follows the state in place (rows that
// leave are removed, new ones inserted, changed ones updated), so a table
// of thousands of rows keeps its delegates and its scroll position.
class LargeFileListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1,  // the file's identity
        NameRole,                     // last path component
        ExtensionRole,                // in capitals; "" without one
        KindRole,                     // the kind's raw value ("Video")
        KindValueRole,                // the FileKind, for the badge colour
        BytesRole,
        SizeTextRole,
        LastOpenedRole,               // "Today", "Never opened"...
        LocationRole,                 // the holding folder, home as "~"
        SelectedRole,
        FocusedRole,
    };
    Q_ENUM(Role)

    LargeFileListModel(std::function<QDateTime()> now, QString home, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<LargeFile> &rows() const { return m_rows; }
    // The row of the file at `path`, or -1.
    Q_INVOKABLE int indexOf(const QString &path) const;

    void setRows(const QList<LargeFile> &files);
    void setSelection(const QSet<QString> &selection);
    void setFocused(const std::optional<QString> &path);

signals:
    void countChanged();

private:
    enum class Sync { followed, scattered, reordered };
    Sync syncInPlace(const QList<LargeFile> &files);
    void replaceAll(const QList<LargeFile> &files);
    void removeRowsMissingFrom(const QHash<QString, qsizetype> &wanted);
    void insertAndUpdate(const QList<LargeFile> &files);
    void rowChanged(qsizetype row, const QList<int> &roles);

    std::function<QDateTime()> m_now;
    QString m_home;
    QList<LargeFile> m_rows;
    QSet<QString> m_selection;
    std::optional<QString> m_focused;
};

} // namespace tidwick
