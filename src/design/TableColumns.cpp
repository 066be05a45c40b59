/*
 * Measures how wide each table column's texts are and shares the available width among the
 * columns. Changes to the model, the column list or the title font lead to measure, which reads
 * every row's text for each column's role; changes to the available width or the slack column only
 * call share. Model signals start a zero-interval single-shot timer, so a burst of inserted or
 * changed rows is measured once, after the event loop gets control again. Nothing is measured
 * before componentComplete.
 */
#include "design/TableColumns.h"

#include "design/DesignText.h"

#include <algorithm>
#include <cmath>

namespace tidwick {

// Example: minimums 10 and 20, wants 50 and 25, 100 available, slack 0. The first round gives 35
// and 5 (widths 45, 25), the second gives 5 more (50, 25), and the 25 points left go to column 0,
// giving 75 and 25.
QList<qreal> shareColumnWidths(const QList<ColumnNeed> &columns, qreal available, qsizetype slack)
{
    QList<qreal> widths;
    qreal left = available;
    for (const ColumnNeed &column : columns) {
        widths.append(std::ceil(column.minimum));
        left -= widths.last();
    }
    // Whole points only, so what the rounding leaves goes round too.
    for (;;) {
        QList<qsizetype> wanting;
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (widths.at(i) < std::ceil(columns.at(i).wanted))
                wanting.append(i);
        // Flooring keeps widths whole. The loop ends when each wanting column would get less than
        // one point, or when the minimums already overrun the room and left is negative.
        const qreal part = wanting.isEmpty() ? 0 : std::floor(left / qreal(wanting.size()));
        if (part < 1)
            break;
        for (const qsizetype i : wanting) {
            const qreal given = std::min(part, std::ceil(columns.at(i).wanted) - widths.at(i));
            widths[i] += given;
            left -= given;
        }
    }
    // Only a positive remainder goes to the slack column, and only when its index is in range.
    if (slack >= 0 && slack < widths.size() && left > 0)
        widths[slack] += std::floor(left);
    return widths;
}

TableColumns::TableColumns(QObject *parent) : QObject(parent)
{
    m_remeasure.setSingleShot(true);
    // A zero-interval single shot runs once the current burst of model signals is over.
    m_remeasure.setInterval(0);
    connect(&m_remeasure, &QTimer::timeout, this, &TableColumns::measure);
}

void TableColumns::setModel(QAbstractItemModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    watchModel();
    emit modelChanged();
    measure();
}

void TableColumns::setColumns(const QVariantList &columns)
{
    if (m_columns == columns)
        return;
    m_columns = columns;
    emit columnsChanged();
    measure();
}

void TableColumns::setTitleFont(const QFont &font)
{
    if (m_titleFont == font)
        return;
    m_titleFont = font;
    emit titleFontChanged();
    measure();
}

void TableColumns::setAvailable(qreal available)
{
    if (qFuzzyCompare(m_available, available))
        return;
    m_available = available;
    emit availableChanged();
    // The texts are unchanged, so the measured needs are only shared again.
    share();
}

void TableColumns::setSlack(int slack)
{
    if (m_slack == slack)
        return;
    m_slack = slack;
    emit slackChanged();
    share();
}

void TableColumns::componentComplete()
{
    // QML sets properties one by one, so measuring waits until all of them are in.
    m_complete = true;
    measure();
}

void TableColumns::watchModel()
{
    // Signals from a previous model must not trigger measuring any more.
    for (const auto &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    if (!m_model)
        return;
    const auto later = [this] { m_remeasure.start(); };
    m_modelConnections = {
        connect(m_model, &QAbstractItemModel::rowsInserted, this, later),
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, later),
        connect(m_model, &QAbstractItemModel::modelReset, this, later),
        connect(m_model, &QAbstractItemModel::layoutChanged, this, later),
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) { rowsChanged(roles); }),
    };
}

// A tick or the focus changes no text: only a change of a measured role counts.
void TableColumns::rowsChanged(const QList<int> &roles)
{
    // Empty roles mean any role may have changed.
    if (!m_model || roles.isEmpty()) {
        m_remeasure.start();
        return;
    }
    const QHash<int, QByteArray> names = m_model->roleNames();
    for (const int role : roles) {
        for (const QVariant &column : std::as_const(m_columns)) {
            // A change counts only when its role's name matches the role of one of the columns.
            if (names.value(role) == column.toMap().value(QStringLiteral("role")).toByteArray()) {
                m_remeasure.start();
                return;
            }
        }
    }
}

void TableColumns::measure()
{
    if (!m_complete)
        return;
    m_remeasure.stop();
    const QHash<int, QByteArray> names = m_model ? m_model->roleNames() : QHash<int, QByteArray>();
    m_needs.clear();
    for (const QVariant &entry : std::as_const(m_columns)) {
        const QVariantMap column = entry.toMap();
        const QFont font = column.value(QStringLiteral("font")).value<QFont>();
        const qreal title = textWidth(column.value(QStringLiteral("title")).toString(), m_titleFont);
        // The title's width is the floor for minimum and the starting point for wanted.
        ColumnNeed need{title, std::max(title, column.value(QStringLiteral("minimum")).toReal())};
        // An unknown role gives -1, so that column's width comes from its title and minimum alone.
        const int role = names.key(column.value(QStringLiteral("role")).toByteArray(), -1);
        for (int row = 0; m_model && role >= 0 && row < m_model->rowCount(); ++row)
            need.wanted = std::max(need.wanted, textWidth(m_model->index(row, 0).data(role).toString(), font));
        m_needs.append(need);
    }
    share();
}

void TableColumns::share()
{
    const QList<qreal> widths = shareColumnWidths(m_needs, m_available, m_slack);
    // widthsChanged is emitted only when the shared widths actually differ.
    if (widths == m_widths)
        return;
    m_widths = widths;
    emit widthsChanged();
}

} // namespace tidwick
