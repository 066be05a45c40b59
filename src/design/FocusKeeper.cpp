#include "design/FocusKeeper.h"

#include "design/FocusWatch.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <utility>

namespace tidwick {

FocusKeeper::FocusKeeper(QObject *attachee)
    : QObject(attachee)
{
}

FocusKeeper *FocusKeeper::of(QObject *object, bool create)
{
    if (auto *keeper = object->findChild<FocusKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        return keeper;
    return create ? new FocusKeeper(object) : nullptr;
}

void FocusKeeper::setList(bool list)
{
    if (m_list == list)
        return;
    m_list = list;
    watchWindow();
    emit listChanged();
}

void FocusKeeper::setPage(bool page)
{
    if (m_page == page)
        return;
    m_page = page;
    watchWindow();
    emit pageChanged();
}

void FocusKeeper::setLanding(bool landing)
{
    if (m_landing == landing)
        return;
    m_landing = landing;
    // A sheet of its own may have no page: its window is watched all the same.
    watchWindow();
    emit landingChanged();
}

void FocusKeeper::setWaits(bool waits)
{
    if (m_waits == waits)
        return;
    m_waits = waits;
    emit waitsChanged();
}

void FocusKeeper::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    emit waitingChanged();
}

void FocusKeeper::watchWindow()
{
    auto *item = qobject_cast<QQuickItem *>(parent());
    if (item == nullptr)
        return;
    enterWindow(item->window());
    // A list or page may be made before it is put in a window.
    connect(item, &QQuickItem::windowChanged, this, &FocusKeeper::enterWindow, Qt::UniqueConnection);
}

void FocusKeeper::enterWindow(QQuickWindow *window)
{
    if (window != nullptr)
        FocusWatch::of(window);
}

namespace {

// Of `places`, the first at or after `point` in reading order (by line, then
// from the left) and the last before it; -1 for none.
std::pair<qsizetype, qsizetype> aroundPoint(const QList<QPointF> &places, QPointF point)
{
    // Half a point either way still counts as the same line or column.
    constexpr qreal slack = 0.5;
    const auto atOrAfter = [&](QPointF place) {
        if (place.y() > point.y() + slack)
            return true;
        return place.y() >= point.y() - slack && place.x() >= point.x() - slack;
    };
    qsizetype next = -1;
    qsizetype before = -1;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QPointF place = places.at(i);
        const auto earlier = [&](qsizetype other) {
            const QPointF at = places.at(other);
            return place.y() < at.y() - slack || (place.y() <= at.y() + slack && place.x() < at.x());
        };
        if (atOrAfter(place)) {
            if (next < 0 || earlier(next))
                next = i;
        } else if (before < 0 || !earlier(before)) {
            before = i;
        }
    }
    return {next, before};
}

} // namespace

qsizetype FocusKeeper::landing(const QList<QPointF> &places, QPointF lost)
{
    const auto [next, before] = aroundPoint(places, lost);
    return next >= 0 ? next : before;
}

qsizetype FocusKeeper::lastBefore(const QList<QPointF> &places, QPointF point)
{
    return aroundPoint(places, point).second;
}

} // namespace tidwick
