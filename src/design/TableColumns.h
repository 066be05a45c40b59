#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariantList>

namespace tidwick {

// What one column asks of a width that columns share.
struct ColumnNeed {
    qreal wanted = 0;   // the widest of its texts
    qreal minimum = 0;  // it never gets less
};

// Shares `available` points among `columns`. Each gets its minimum; the
// rest goes fairly: every column still short of what it wants gets an equal
// part, never more than it wants, and what one can't use goes round the
// others again. What is left once every column has what it wants goes to
// column `slack` (the one that fills the row; none when out of range).
// Widths are whole points; with too little room every column keeps its
// minimum.
QList<qreal> shareColumnWidths(const QList<ColumnNeed> &columns, qreal available, qsizetype slack);

// The widths of a table's text columns, from the texts its rows show: for
// each entry of `columns`, { role, font, title, minimum }, the widest of
// the rows' texts in `role` (measured in `font`) and of the title
// (measured in `titleFont`, and the least the column takes) are shared out
// of `available` by shareColumnWidths. `widths` follows the rows as they
// come and go or change their texts.
class TableColumns : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    // A list model (a QAbstractItemModel), taken as a view's model is.
    Q_PROPERTY(QVariant model READ modelValue WRITE setModelValue NOTIFY modelChanged)
    Q_PROPERTY(QVariantList columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont NOTIFY titleFontChanged)
    Q_PROPERTY(qreal available READ available WRITE setAvailable NOTIFY availableChanged)
    Q_PROPERTY(int slack READ slack WRITE setSlack NOTIFY slackChanged)
    Q_PROPERTY(QList<qreal> widths READ widths NOTIFY widthsChanged)

public:
    explicit TableColumns(QObject *parent = nullptr);

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);
    QVariant modelValue() const { return QVariant::fromValue<QObject *>(m_model.data()); }
    void setModelValue(const QVariant &model) { setModel(qobject_cast<QAbstractItemModel *>(model.value<QObject *>())); }
    QVariantList columns() const { return m_columns; }
    void setColumns(const QVariantList &columns);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    qreal available() const { return m_available; }
    void setAvailable(qreal available);
    int slack() const { return m_slack; }
    void setSlack(int slack);
    QList<qreal> widths() const { return m_widths; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void modelChanged();
    void columnsChanged();
    void titleFontChanged();
    void availableChanged();
    void slackChanged();
    void widthsChanged();

private:
    void watchModel();
    void rowsChanged(const QList<int> &roles);
    void measure();
    void share();

    QPointer<QAbstractItemModel> m_model;
    QVariantList m_columns;
    QFont m_titleFont;
    qreal m_available = 0;
    int m_slack = 0;
    bool m_complete = false;
    QList<ColumnNeed> m_needs;
    QList<qreal> m_widths;
    // Rows arrive one by one: they are measured once the burst is over.
    QTimer m_remeasure;
    QList<QMetaObject::Connection> m_modelConnections;
};

} // namespace tidwick
