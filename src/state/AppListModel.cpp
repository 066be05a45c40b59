/*
 * Exposes the current list of applications to a view as a Qt list model held in m_rows. Rows
 * change only through sync, insertApp and setSelectedPath. sync turns m_rows into a target list
 * with as few row signals as it can. When the rows are the same set in a new order, it sends one
 * layout change. Otherwise it removes runs of rows, then walks the target, keeping, moving or
 * inserting runs so each prefix matches. Time comes from an injected clock, read each time the
 * last-used text is asked for.
 */
#include "state/AppListModel.h"

#include "model/Formatters.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tidwick {

// m_now is called at every LastUsedTextRole query, so the text follows the current time rather
// than the time of construction.
AppListModel::AppListModel(std::function<QDateTime()> now, QObject *parent)
    : QAbstractListModel(parent), m_now(std::move(now))
{
}

int AppListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant AppListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InstalledApp &app = m_rows.at(index.row());
    switch (role) {
    // The display role and NameRole both give the name. PathRole and IconPathRole below both give
    // the bundle path.
    case Qt::DisplayRole:
    case NameRole:
        return app.name;
    case PathRole:
    case IconPathRole:
        return app.url;
    case VersionRole:
        return app.version;
    case SizeMBRole:
        return app.sizeMB();
    case SizeTextRole:
        return megabytesText(app.sizeMB());
    case LastUsedTextRole:
        return relativeDayText(app.lastUsed, m_now());
    case SelectedRole:
        // An empty selected path means no row is selected.
        return !m_selectedPath.isEmpty() && app.url == m_selectedPath;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppListModel::roleNames() const
{
    return {{PathRole, "path"},         {NameRole, "name"},
            {VersionRole, "version"},   {SizeMBRole, "sizeMB"},
            {SizeTextRole, "sizeText"}, {LastUsedTextRole, "lastUsedText"},
            {IconPathRole, "iconPath"}, {SelectedRole, "selected"}};
}

void AppListModel::sync(const QList<InstalledApp> &target)
{
    QSet<QString> wanted;
    wanted.reserve(target.size());
    for (const InstalledApp &app : target)
        wanted.insert(app.url);
    // Takes the reorder path only when target has no duplicate paths, the row counts match and
    // every current row is wanted. Together these mean the set of rows is unchanged.
    if (wanted.size() == target.size() && target.size() == m_rows.size()
        && std::all_of(m_rows.begin(), m_rows.end(), [&](const InstalledApp &app) { return wanted.contains(app.url); }))
        return reorder(target);
    // Runs of rows that leave together go in one removal: a search hides
    // hundreds of rows at a keystroke, and each removal is work for the view.
    for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
        if (wanted.contains(m_rows.at(last).url))
            continue;
        qsizetype first = last;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).url))
            --first;
        removeRange(first, last);
        // Setting last to first lets the loop's decrement carry on above the removed run.
        last = first;
    }
    // After the removals, every remaining row is wanted. present tells which target rows can be
    // moved into place rather than inserted.
    QSet<QString> present;
    present.reserve(m_rows.size());
    for (const InstalledApp &app : std::as_const(m_rows))
        present.insert(app.url);
    // Before each step, rows 0 to row-1 already match target.
    for (qsizetype row = 0; row < target.size(); ++row) {
        const InstalledApp &app = target.at(row);
        if (row < m_rows.size() && m_rows.at(row).url == app.url) {
            replaceAt(row, app);
            continue;
        }
        const qsizetype found = present.contains(app.url) ? indexOfPath(app.url, row + 1) : -1;
        if (found < 0) {
            qsizetype end = row + 1;
            // Collects the consecutive target rows that are not yet in the model, so they go in
            // with one insertion.
            while (end < target.size() && !present.contains(target.at(end).url))
                ++end;
            insertRange(row, target.mid(row, end - row));
            // The loop's increment then resumes just after the inserted run.
            row = end - 1;
            continue;
        }
        // found is always after row, so the row moves up into place.
        moveTo(found, row);
        replaceAt(row, app);
    }
    // Drops any rows left beyond the target's length.
    if (m_rows.size() > target.size())
        removeRange(target.size(), m_rows.size() - 1);
}

void AppListModel::reorder(const QList<InstalledApp> &target)
{
    // An identical list sends no signals at all.
    if (m_rows == target)
        return;
    // A new order of the same rows: the view keeps its tiles where they
    // stand and only shows other rows in them, where a move per row would
    // have it shift every tile hundreds of times.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QHash<QString, int> rowOf;
    rowOf.reserve(target.size());
    for (qsizetype row = 0; row < target.size(); ++row)
        rowOf.insert(target.at(row).url, int(row));
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(rowOf.value(m_rows.at(old.row()).url)));
    m_rows = target;
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void AppListModel::insertApp(qsizetype row, const InstalledApp &app)
{
    insertRange(row, {app});
}

void AppListModel::insertRange(qsizetype row, const QList<InstalledApp> &apps)
{
    beginInsertRows(QModelIndex(), int(row), int(row + apps.size() - 1));
    // Room is made with default entries, and these are then overwritten in place by the copy.
    m_rows.insert(row, apps.size(), InstalledApp());
    std::copy(apps.begin(), apps.end(), m_rows.begin() + row);
    endInsertRows();
    emit countChanged();
}

void AppListModel::setSelectedPath(const QString &path)
{
    if (path == m_selectedPath)
        return;
    // Only the rows holding the previous and the new path get SelectedRole changes.
    const QString previous = std::exchange(m_selectedPath, path);
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const QString &url = m_rows.at(row).url;
        if ((!previous.isEmpty() && url == previous) || (!path.isEmpty() && url == path))
            emit dataChanged(index(int(row)), index(int(row)), {SelectedRole});
    }
}

void AppListModel::removeRange(qsizetype first, qsizetype last)
{
    beginRemoveRows(QModelIndex(), int(first), int(last));
    // last is inclusive, so last - first + 1 rows go.
    m_rows.remove(first, last - first + 1);
    endRemoveRows();
    emit countChanged();
}

void AppListModel::moveTo(qsizetype from, qsizetype to)
{
    // Moving a row up: `to` is the row it lands on, which Qt names by the
    // row it goes before.
    beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to));
    m_rows.move(from, to);
    endMoveRows();
}

void AppListModel::replaceAt(qsizetype row, const InstalledApp &app)
{
    // An unchanged application sends no dataChanged signal.
    if (m_rows.at(row) == app)
        return;
    m_rows[row] = app;
    emit dataChanged(index(int(row)), index(int(row)));
}

qsizetype AppListModel::indexOfPath(const QString &path, qsizetype from) const
{
    // A linear scan from `from`. It gives -1 when the path is not found.
    for (qsizetype row = from; row < m_rows.size(); ++row)
        if (m_rows.at(row).url == path)
            return row;
    return -1;
}

} // namespace tidwick
