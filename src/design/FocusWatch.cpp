#include "design/FocusWatch.h"

#include "design/FocusKeeper.h"
#include "design/KeyboardUse.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace tidwick {

namespace {

// Where positions in a list are taken: a scrolling list's content moves
// under it, so its rows are compared where they lie in the content.
QQuickItem *contentOf(QQuickItem *list)
{
    if (list->inherits("QQuickFlickable")) {
        if (auto *content = list->property("contentItem").value<QQuickItem *>())
            return content;
    }
    return list;
}

// Layouts and lists place what they hold when they are next polished; a
// landing is chosen by where things are, so they are placed first.
void polishTree(QQuickItem *item)
{
    item->ensurePolished();
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible())
            polishTree(child);
    }
}

// The controls the keyboard can reach inside `item`, in the window's Tab order.
void collectControls(QQuickItem *item, QList<QQuickItem *> &controls)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (child->activeFocusOnTab())
            controls.append(child);
        collectControls(child, controls);
    }
}

Qt::FocusReason handOnReason()
{
    // Focus the keyboard is using shows its ring; after a click it doesn't.
    return KeyboardUse::instance()->isActive() ? Qt::TabFocusReason : Qt::OtherFocusReason;
}

} // namespace

FocusWatch *FocusWatch::of(QQuickWindow *window)
{
    if (auto *watch = window->findChild<FocusWatch *>(QString(), Qt::FindDirectChildrenOnly))
        return watch;
    return new FocusWatch(window);
}

FocusWatch::FocusWatch(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &FocusWatch::settle);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusWatch::focusChanged);
    connect(window, &QQuickWindow::afterAnimating, this, &FocusWatch::retry);
    window->installEventFilter(this);
    focusChanged();
}

bool FocusWatch::isControl(const QQuickItem *item) const
{
    // A focus scope holds the keyboard only on behalf of what is inside it.
    return item != nullptr && item != m_window->contentItem()
        && (item->activeFocusOnTab() || !(item->flags() & QQuickItem::ItemIsFocusScope));
}

bool FocusWatch::isGone(const QQuickItem *item) const
{
    return item == nullptr || item->window() != m_window || !item->isVisible();
}

bool FocusWatch::isUsable(const QQuickItem *item) const
{
    return !isGone(item) && item->isEnabled();
}

void FocusWatch::focusChanged()
{
    QQuickItem *item = m_window->activeFocusItem();
    if (item != nullptr && item == m_held) {
        setWaiting(false);
        return;
    }
    if (isControl(item)) {
        hold(item);
        return;
    }
    // The held control lost the keyboard and nothing took it: see, once the
    // event loop has finished what it is doing, whether it went away.
    noteWhere();
    m_settle.start();
}

void FocusWatch::hold(QQuickItem *item)
{
    release();
    m_pending = false;
    m_held = item;
    for (QQuickItem *at = item->parentItem(); at != nullptr; at = at->parentItem()) {
        const FocusKeeper *keeper = FocusKeeper::of(at, false);
        if (keeper != nullptr && keeper->isList())
            m_lists.append(ListPlace{at, QPointF()});
        if (keeper != nullptr && keeper->isPage())
            m_pages.append(at);
    }
    if (m_lists.isEmpty() && m_pages.isEmpty())
        return;
    noteWhere();
    const auto review = [this] {
        noteWhere();
        m_settle.start();
    };
    m_watching = {connect(item, &QQuickItem::visibleChanged, this, review),
                  connect(item, &QQuickItem::enabledChanged, this, review),
                  connect(item, &QQuickItem::windowChanged, this, review),
                  connect(item, &QObject::destroyed, this, review)};
    if (const FocusKeeper *keeper = FocusKeeper::of(item, false))
        m_watching.append(connect(keeper, &FocusKeeper::waitsChanged, this, review));
}

void FocusWatch::release()
{
    setWaiting(false);
    for (const QMetaObject::Connection &connection : std::as_const(m_watching))
        disconnect(connection);
    m_watching.clear();
    m_held = nullptr;
    m_lists.clear();
    m_pages.clear();
}

// Called while the held control is still whole: where it is, for the landing.
void FocusWatch::noteWhere()
{
    if (m_held == nullptr || m_held->window() != m_window)
        return;
    for (ListPlace &entry : m_lists) {
        if (entry.list != nullptr && entry.list->window() == m_window)
            entry.place = m_held->mapToItem(contentOf(entry.list), QPointF(0, 0));
    }
}

void FocusWatch::settle()
{
    QQuickItem *current = m_window->activeFocusItem();
    if (current != m_held && isControl(current)) {
        hold(current);
        return;
    }
    if (m_lists.isEmpty() && m_pages.isEmpty())
        return;
    if (!isGone(m_held) && (m_held->isEnabled() || current == m_held || waits(m_held))) {
        // Disabled, it keeps its place until it is enabled again.
        setWaiting(!m_held->isEnabled() && current != m_held);
        return;
    }
    // Gone, or disabled for good: the keyboard goes on from where it was.
    setWaiting(false);
    // A page being made may have no control yet: it gets the keyboard once
    // it has one (each frame looks again), unless the keyboard moves first.
    m_pending = !land() && hasPlaceLeft();
}

void FocusWatch::retry()
{
    if (m_pending && !isControl(m_window->activeFocusItem()))
        m_pending = !land() && hasPlaceLeft();
}

bool FocusWatch::waits(QQuickItem *item)
{
    const FocusKeeper *keeper = FocusKeeper::of(item, false);
    return keeper == nullptr || keeper->waits();
}

bool FocusWatch::hasPlaceLeft() const
{
    const auto usable = [this](const QPointer<QQuickItem> &item) { return isUsable(item); };
    return std::any_of(m_pages.begin(), m_pages.end(), usable)
        || std::any_of(m_lists.begin(), m_lists.end(), [&](const ListPlace &entry) { return usable(entry.list); });
}

bool FocusWatch::land()
{
    QQuickItem *landing = nullptr;
    for (const ListPlace &entry : std::as_const(m_lists)) {
        QQuickItem *list = entry.list;
        if (!isUsable(list))
            continue;
        polishTree(list);
        QList<QQuickItem *> controls;
        collectControls(list, controls);
        QList<QPointF> places;
        for (QQuickItem *control : std::as_const(controls))
            places.append(control->mapToItem(contentOf(list), QPointF(0, 0)));
        const qsizetype index = FocusKeeper::landing(places, entry.place);
        landing = index >= 0 ? controls.at(index) : list->activeFocusOnTab() ? list : nullptr;
        if (landing != nullptr)
            break;
    }
    for (qsizetype i = 0; landing == nullptr && i < m_pages.size(); ++i)
        landing = pageLanding(m_pages.at(i));
    if (landing == nullptr)
        return false;
    landing->forceActiveFocus(handOnReason());
    return true;
}

// A list left with no control hands the keyboard to the control before it
// on the page (the row above), as a row's control hands it to the next row;
// without a list, the page's landing control (the main action of the card
// that came), else its first control; with none before the list, the first.
QQuickItem *FocusWatch::pageLanding(QQuickItem *page) const
{
    if (!isUsable(page))
        return nullptr;
    QList<QQuickItem *> controls;
    collectControls(page, controls);
    if (controls.isEmpty())
        return nullptr;
    const auto list = std::find_if(m_lists.begin(), m_lists.end(),
                                   [this](const ListPlace &entry) { return !isGone(entry.list); });
    if (list == m_lists.end()) {
        const auto landing = std::find_if(controls.begin(), controls.end(), [](QQuickItem *control) {
            const FocusKeeper *keeper = FocusKeeper::of(control, false);
            return keeper != nullptr && keeper->isLanding();
        });
        return landing != controls.end() ? *landing : controls.constFirst();
    }
    polishTree(page);
    QList<QPointF> places;
    for (QQuickItem *control : std::as_const(controls))
        places.append(control->mapToItem(page, QPointF(0, 0)));
    const qsizetype before = FocusKeeper::lastBefore(places, list->list->mapToItem(page, QPointF(0, 0)));
    return before >= 0 ? controls.at(before) : controls.constFirst();
}

bool FocusWatch::moveOnFromWaiting(bool forward)
{
    const FocusKeeper *keeper = m_held != nullptr ? FocusKeeper::of(m_held, false) : nullptr;
    if (keeper == nullptr || !keeper->isWaiting())
        return false;
    QQuickItem *next = m_held->nextItemInFocusChain(forward);
    if (next == nullptr || next == m_held)
        return false;
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FocusWatch::setWaiting(bool waiting)
{
    if (m_held == nullptr)
        return;
    if (FocusKeeper *keeper = FocusKeeper::of(m_held, waiting))
        keeper->setWaiting(waiting);
}

bool FocusWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress || m_delivering)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // While the control waits, Tab goes on from it rather than from the
    // window's first control.
    const bool noShortcut = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (noShortcut && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (moveOnFromWaiting(forward))
            return true;
    }
    // The key is delivered here, so that where it left the keyboard is
    // settled before the next key comes; sent, not handed to the window,
    // so the window's other filters (the menu bar's keys) still see it.
    const QPointer<FocusWatch> alive(this);
    m_delivering = true;
    QCoreApplication::sendEvent(m_window, event);
    if (alive == nullptr)
        return true;
    m_delivering = false;
    if (m_settle.isActive()) {
        m_settle.stop();
        settle();
    }
    return true;
}

} // namespace tidwick
