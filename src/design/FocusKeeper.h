#pragma once

#include <QList>
#include <QObject>
#include <QPointF>

class QQuickItem;
class QQuickWindow;

namespace tidwick {

// Where the keyboard goes when the control holding it goes away (destroyed,
// hidden, taken out of the window): to the nearest control that remains in
// the innermost marked `list` around it (the next one in reading order, else
// the one before), else to that list when it takes the keyboard itself, else
// to the control before that list in the innermost marked `page` (the row
// above), else to the page's `landing` control (a card's or sheet's default
// button: the card that comes in place of the one that held the keyboard
// hands it to its main action), else to the page's first control. A control
// disabled while it holds the keyboard keeps its place (`waiting`) while it
// `waits`: Qt gives it the keyboard back once it is enabled, and Tab and
// Shift+Tab go on from it meanwhile; one that no longer waits hands the
// keyboard on as if it went away. Attached in QML as `FocusKeeper`; controls
// outside any marked item are left alone.
class FocusKeeper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool list READ isList WRITE setList NOTIFY listChanged)
    Q_PROPERTY(bool page READ isPage WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool landing READ isLanding WRITE setLanding NOTIFY landingChanged)
    Q_PROPERTY(bool waits READ waits WRITE setWaits NOTIFY waitsChanged)
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY waitingChanged)
public:
    explicit FocusKeeper(QObject *attachee);

    // The keeper attached to `object`, made when `create` is set.
    static FocusKeeper *of(QObject *object, bool create);

    // What QML's attached properties ask for (the QML module names the type).
    using QmlAttachedType = FocusKeeper;
    static FocusKeeper *qmlAttachedProperties(QObject *object) { return of(object, true); }

    bool isList() const { return m_list; }
    void setList(bool list);
    bool isPage() const { return m_page; }
    void setPage(bool page);
    bool isLanding() const { return m_landing; }
    void setLanding(bool landing);
    bool waits() const { return m_waits; }
    void setWaits(bool waits);
    bool isWaiting() const { return m_waiting; }
    void setWaiting(bool waiting);

    // Of `places` (positions in one list's coordinates), the one the keyboard
    // lands on after the control at `lost` went away: the first at or after
    // it in reading order (by line, then from the left), else the last
    // before it; -1 when there is none.
    static qsizetype landing(const QList<QPointF> &places, QPointF lost);
    // Of `places`, the last one before `point` in the same reading order;
    // -1 when none is.
    static qsizetype lastBefore(const QList<QPointF> &places, QPointF point);

signals:
    void listChanged();
    void pageChanged();
    void landingChanged();
    void waitsChanged();
    void waitingChanged();

private:
    void watchWindow();
    void enterWindow(QQuickWindow *window);

    bool m_list = false;
    bool m_page = false;
    bool m_landing = false;
    bool m_waits = true;
    bool m_waiting = false;
};

} // namespace tidwick
