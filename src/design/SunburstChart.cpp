#include "design/SunburstChart.h"

#include "design/Appearance.h"
#include "design/Palette.h"

#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QtMath>

namespace tidwick {
namespace {

constexpr int fadeMs = 150;
constexpr qreal strokeWidth = 1.5;

// Ease-out: the cubic Bézier (0, 0), (0.58, 1), (1, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

bool sameGeometry(const QList<SunburstSegment> &a, const QList<SunburstSegment> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SunburstSegment &x, const SunburstSegment &y) {
        return x.start == y.start && x.end == y.end && x.inner == y.inner && x.outer == y.outer;
    });
}

} // namespace

SunburstChart::SunburstChart(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_easing = easeOut();
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
}

void SunburstChart::setNode(const StorageNode &node)
{
    if (m_node == node)
        return;
    const bool newNode = node.name != m_node.name;
    m_node = node;
    emit nodeChanged();
    rebuild(newNode);
}

void SunburstChart::setPath(const QStringList &path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit pathChanged();
    rebuild(false);
}

void SunburstChart::setHover(const QString &hover)
{
    if (m_hover == hover)
        return;
    m_hover = hover;
    emit hoverChanged();
    rebuild(false);
}

// Each arc that stays fades from the opacity it shows now; a new folder
// starts without fading.
void SunburstChart::rebuild(bool newNode)
{
    QList<SunburstSegment> next =
        sunburstSegments(m_node, m_path, m_hover.isEmpty() ? std::nullopt : std::optional(m_hover));
    QHash<QString, double> shown;
    if (!newNode) {
        for (qsizetype i = 0; i < m_segments.size(); ++i)
            shown.insert(m_segments.at(i).id, shownOpacityAt(i));
    }
    QList<double> from;
    from.reserve(next.size());
    bool fades = false;
    for (const SunburstSegment &segment : next) {
        from.append(shown.value(segment.id, segment.opacity));
        fades = fades || from.last() != segment.opacity;
    }
    const bool moved = !sameGeometry(m_segments, next);
    m_segments = std::move(next);
    m_fromOpacity = std::move(from);
    if (moved) {
        m_paths.clear();
        m_underPointer = -1;
        m_pressed = -1;
    }
    if (fades)
        startFade();
    else
        stopFade();
    update();
    emit segmentsChanged();
}

void SunburstChart::showCopyOf(SunburstChart *other)
{
    if (!other || other == this)
        return;
    stopFade();
    m_node = other->m_node;
    m_path = other->m_path;
    m_hover = other->m_hover;
    m_segments = other->m_segments;
    m_fromOpacity.clear();
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_fromOpacity.append(other->shownOpacityAt(i));
    // It keeps showing the opacities of the moment it was copied.
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments[i].opacity = m_fromOpacity.at(i);
    m_paths.clear();
    m_underPointer = m_pressed = -1;
    update();
    emit nodeChanged();
    emit segmentsChanged();
}

void SunburstChart::startFade()
{
    m_progress = 0;
    m_fadeClock.start();
    if (!std::exchange(m_fading, true))
        emit fadingChanged();
}

void SunburstChart::stopFade()
{
    m_progress = 1;
    if (std::exchange(m_fading, false))
        emit fadingChanged();
}

void SunburstChart::advanceFade()
{
    if (!m_fading)
        return;
    const double elapsed = std::min(1.0, double(m_fadeClock.elapsed()) / fadeMs);
    if (elapsed >= 1)
        stopFade();
    else
        m_progress = m_easing.valueForProgress(elapsed);
    update();
}

void SunburstChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    disconnect(m_frames);
    if (value.window)
        m_frames = connect(value.window, &QQuickWindow::afterAnimating, this, &SunburstChart::advanceFade);
}

double SunburstChart::shownOpacityAt(qsizetype index) const
{
    const double to = m_segments.at(index).opacity;
    if (m_progress >= 1)
        return to;
    const double from = m_fromOpacity.value(index, to);
    return from + (to - from) * m_progress;
}

void SunburstChart::rebuildPaths()
{
    m_paths.clear();
    m_paths.reserve(m_segments.size());
    m_outlines = QPainterPath();
    for (const SunburstSegment &segment : m_segments) {
        m_paths.append(ringSegmentPath(segment, boundingRect()));
        m_outlines.addPath(m_paths.last());
    }
}

void SunburstChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        m_paths.clear();
}

// Every fill first, then every outline in one stroke of the window colour:
// the strokes all share that colour, so the order among them is invisible.
void SunburstChart::paint(QPainter *painter)
{
    if (m_segments.isEmpty())
        return;
    if (m_paths.size() != m_segments.size())
        rebuildPaths();
    const bool dark = Appearance::instance()->isDark();
    painter->setRenderHint(QPainter::Antialiasing);
    QHash<QString, QColor> colors;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const QString &name = m_segments.at(i).colorName;
        auto color = colors.constFind(name);
        if (color == colors.constEnd())
            color = colors.insert(name, paletteColor(name, dark));
        QColor fill = *color;
        fill.setAlphaF(float(fill.alphaF() * shownOpacityAt(i)));
        painter->fillPath(m_paths.at(i), fill);
    }
    painter->strokePath(m_outlines, QPen(paletteColor(u"windowBackground", dark), strokeWidth));
}

// Only a pointer that moves enters an arc: the hover the scene sends when
// arcs change under a resting pointer (a folder just opened, the chart
// growing in) must not highlight the new folder.
void SunburstChart::pointerAt(const QHoverEvent &event)
{
    if (m_lastPointer == event.scenePosition())
        return;
    m_lastPointer = event.scenePosition();
    const qsizetype index = sunburstSegmentAt(m_segments, event.position(), size());
    if (index == m_underPointer)
        return;
    m_underPointer = index;
    if (index >= 0)
        emit entered(m_segments.at(index).owner);
}

void SunburstChart::hoverEnterEvent(QHoverEvent *event)
{
    pointerAt(*event);
}

void SunburstChart::hoverMoveEvent(QHoverEvent *event)
{
    pointerAt(*event);
}

void SunburstChart::hoverLeaveEvent(QHoverEvent *)
{
    m_underPointer = -1;
    m_lastPointer.reset();
    emit exited();
}

void SunburstChart::mousePressEvent(QMouseEvent *event)
{
    m_pressed = sunburstSegmentAt(m_segments, event->position(), size());
    event->setAccepted(m_pressed >= 0);
}

// A click is a press and a release on the same arc.
void SunburstChart::mouseReleaseEvent(QMouseEvent *event)
{
    const qsizetype pressed = std::exchange(m_pressed, -1);
    if (pressed < 0 || sunburstSegmentAt(m_segments, event->position(), size()) != pressed)
        return;
    if (const auto &drill = m_segments.at(pressed).drillPath)
        emit opened(*drill);
}

qsizetype SunburstChart::indexOf(const QString &id) const
{
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        if (m_segments.at(i).id == id)
            return i;
    return -1;
}

QStringList SunburstChart::segmentIds() const
{
    QStringList ids;
    for (const SunburstSegment &segment : m_segments)
        ids.append(segment.id);
    return ids;
}

QPointF SunburstChart::pointInside(const QString &id) const
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return {-1, -1};
    const SunburstSegment &s = m_segments.at(index);
    const double scale = std::min(width(), height()) / sunburstDesignSize;
    const double angle = (s.start + s.end) / 2;
    const double radius = (s.inner + s.outer) / 2 * scale;
    return {width() / 2 + radius * std::cos(angle), height() / 2 + radius * std::sin(angle)};
}

double SunburstChart::shownOpacity(const QString &id) const
{
    const qsizetype index = indexOf(id);
    return index < 0 ? -1 : shownOpacityAt(index);
}

} // namespace tidwick
