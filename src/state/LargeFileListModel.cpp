#include "state/LargeFileListModel.h"

#include "model/Formatters.h"
#include "platform/FileInfo.h"

#include <algorithm>

namespace tidwick {

namespace {

constexpr int maxChangeRuns = 64;

} // namespace

LargeFileListModel::LargeFileListModel(std::function<QDateTime()> now, QString home, QObject *parent)
    : QAbstractListModel(parent), m_now(std::move(now)), m_home(std::move(home))
{
}

int LargeFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LargeFileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const LargeFile &file = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return fileName(file.url);
    case PathRole:
        return file.url;
    case ExtensionRole:
        return pathExtension(file.url).toUpper();
    case KindRole:
        return toRawValue(file.kind);
    case KindValueRole:
        return QVariant::fromValue(file.kind);
    case BytesRole:
        return file.bytes;
    case SizeTextRole:
        return megabytesText(megabytes(file.bytes));
    case LastOpenedRole:
        return relativeDayText(file.lastUsed, m_now());
    case LocationRole: {
        const qsizetype slash = file.url.lastIndexOf(QLatin1Char('/'));
        return abbreviatedPath(slash > 0 ? file.url.left(slash) : QStringLiteral("/"), m_home);
    }
    case SelectedRole:
        return m_selection.contains(file.url);
    case FocusedRole:
        return m_focused == file.url;
    default:
        return {};
    }
}

QHash<int, QByteArray> LargeFileListModel::roleNames() const
{
    return {
        {PathRole, "path"},
        {NameRole, "name"},
        {ExtensionRole, "extension"},
        {KindRole, "kind"},
        {KindValueRole, "kindValue"},
        {BytesRole, "bytes"},
        {SizeTextRole, "sizeText"},
        {LastOpenedRole, "lastOpenedText"},
        {LocationRole, "location"},
        {SelectedRole, "selected"},
        {FocusedRole, "focused"},
    };
}

void LargeFileListModel::setRows(const QList<LargeFile> &files)
{
    const qsizetype before = m_rows.size();
    switch (syncInPlace(files)) {
    case Sync::followed:
        break;
    case Sync::scattered:
        replaceAll(files);
        break;
    case Sync::reordered:
        beginResetModel();
        m_rows = files;
        endResetModel();
        break;
    }
    if (m_rows.size() != before)
        emit countChanged();
}

// Follows by removals, insertions and updates when the kept rows keep
// their order and the changes come in a few runs; says why not otherwise.
LargeFileListModel::Sync LargeFileListModel::syncInPlace(const QList<LargeFile> &files)
{
    QHash<QString, qsizetype> wanted;
    wanted.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        wanted.insert(files.at(i).url, i);
    if (wanted.size() != files.size())
        return Sync::reordered;
    QSet<QString> kept;
    kept.reserve(m_rows.size());
    qsizetype last = -1;
    int runs = 0;
    bool inRun = false;
    for (const LargeFile &row : m_rows) {
        const qsizetype at = wanted.value(row.url, -1);
        runs += at < 0 && !inRun;
        inRun = at < 0;
        if (at < 0)
            continue;
        if (at < last || kept.contains(row.url))
            return Sync::reordered;
        kept.insert(row.url);
        last = at;
    }
    inRun = false;
    for (const LargeFile &file : files) {
        const bool isNew = !kept.contains(file.url);
        runs += isNew && !inRun;
        inRun = isNew;
    }
    // Each run moves the rows after it: past a few dozen, a new list is
    // cheaper for everyone than a stream of small changes.
    if (runs > maxChangeRuns)
        return Sync::scattered;
    removeRowsMissingFrom(wanted);
    insertAndUpdate(files);
    return Sync::followed;
}

// The rows a view already shows take the new files in place, and only the
// length changes at the end: a view then rebinds the rows it made instead
// of making them again, which costs far less than a reset or a removal of
// every row.
void LargeFileListModel::replaceAll(const QList<LargeFile> &files)
{
    if (m_rows.size() > files.size()) {
        beginRemoveRows({}, int(files.size()), int(m_rows.size() - 1));
        m_rows.resize(files.size());
        endRemoveRows();
    }
    const qsizetype shared = m_rows.size();
    std::copy(files.cbegin(), files.cbegin() + shared, m_rows.begin());
    if (shared > 0)
        emit dataChanged(index(0), index(int(shared - 1)));
    if (files.size() > shared) {
        beginInsertRows({}, int(shared), int(files.size() - 1));
        m_rows.append(files.mid(shared));
        endInsertRows();
    }
}

void LargeFileListModel::removeRowsMissingFrom(const QHash<QString, qsizetype> &wanted)
{
    // Back to front, one signal per run of neighbouring rows.
    qsizetype end = m_rows.size();
    while (end > 0) {
        qsizetype last = end - 1;
        while (last >= 0 && wanted.contains(m_rows.at(last).url))
            --last;
        if (last < 0)
            break;
        qsizetype first = last;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).url))
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        end = first;
    }
}

// The rows left are in the order of `files`: insert the runs between them
// and refresh the rows whose values changed.
void LargeFileListModel::insertAndUpdate(const QList<LargeFile> &files)
{
    qsizetype row = 0;
    qsizetype i = 0;
    while (i < files.size()) {
        if (row < m_rows.size() && m_rows.at(row).url == files.at(i).url) {
            if (!(m_rows.at(row) == files.at(i))) {
                m_rows[row] = files.at(i);
                rowChanged(row, {});
            }
            ++row;
            ++i;
            continue;
        }
        const QString next = row < m_rows.size() ? m_rows.at(row).url : QString();
        qsizetype end = i;
        while (end < files.size() && (next.isNull() || files.at(end).url != next))
            ++end;
        beginInsertRows({}, int(row), int(row + end - i - 1));
        m_rows.insert(row, end - i, LargeFile());
        std::copy(files.begin() + i, files.begin() + end, m_rows.begin() + row);
        endInsertRows();
        row += end - i;
        i = end;
    }
}

int LargeFileListModel::indexOf(const QString &path) const
{
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).url == path)
            return int(row);
    return -1;
}

void LargeFileListModel::rowChanged(qsizetype row, const QList<int> &roles)
{
    const QModelIndex at = index(int(row));
    emit dataChanged(at, at, roles);
}

void LargeFileListModel::setSelection(const QSet<QString> &selection)
{
    if (selection == m_selection)
        return;
    // Only the rows whose tick changed are told.
    const QSet<QString> changed = (selection - m_selection) + (m_selection - selection);
    m_selection = selection;
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        if (changed.contains(m_rows.at(row).url))
            rowChanged(row, {SelectedRole});
}

void LargeFileListModel::setFocused(const std::optional<QString> &path)
{
    if (path == m_focused)
        return;
    const qsizetype before = m_focused ? indexOf(*m_focused) : -1;
    m_focused = path;
    const qsizetype after = path ? indexOf(*path) : -1;
    for (qsizetype row : {before, after})
        if (row >= 0)
            rowChanged(row, {FocusedRole});
}

} // namespace tidwick
