#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class QQuickItem;
class QQuickWindow;

namespace tidwick {

// One window's side of FocusKeeper: follows the control holding the
// keyboard and, once it has gone away, hands the keyboard on. The decision
// waits until the key being handled has done all it does (a model reset
// destroys every row before it makes the new ones), else for the event loop.
class FocusWatch : public QObject
{
    Q_OBJECT
public:
    // The watch of `window`, made on first use; it lives as long as the window.
    static FocusWatch *of(QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A marked list around the held control, and where the control sits in
    // the list's own coordinates (its content's, for a scrolling list).
    struct ListPlace {
        QPointer<QQuickItem> list;
        QPointF place;
    };

    explicit FocusWatch(QQuickWindow *window);

    void focusChanged();
    void hold(QQuickItem *item);
    void release();
    void noteWhere();
    void settle();
    void retry();
    bool land();
    QQuickItem *pageLanding(QQuickItem *page) const;
    bool moveOnFromWaiting(bool forward);
    void setWaiting(bool waiting);

    // Whether `item`, disabled while it holds the keyboard, keeps its place.
    static bool waits(QQuickItem *item);
    bool isControl(const QQuickItem *item) const;
    bool isGone(const QQuickItem *item) const;
    bool isUsable(const QQuickItem *item) const;
    bool hasPlaceLeft() const;

    QQuickWindow *m_window;
    QPointer<QQuickItem> m_held;
    QList<ListPlace> m_lists;
    QList<QPointer<QQuickItem>> m_pages;
    QList<QMetaObject::Connection> m_watching;
    QTimer m_settle;
    bool m_delivering = false;
    // The control went and nothing to land on was found yet.
    bool m_pending = false;
};

} // namespace tidwick
