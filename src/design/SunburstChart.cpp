/*
 * Turns a folder node, its path and the hovered child into arcs with sunburstSegments, paints them
 * off the main thread into one picture per layer, and shows each picture under its own opacity
 * node. Every setter leads to rebuild, which records the opacity each arc shows now as the start
 * of a fade, and calls draw only when the arcs' geometry, colour names or owners changed. draw
 * bumps m_generation, and takePictures accepts only the result of the latest generation, so older
 * paintings that finish late are dropped. updatePaintNode rebuilds the node tree only when the
 * pictures changed; otherwise it only sets each layer's opacity from the fade's progress. The
 * hover and mouse handlers find the arc under the pointer with sunburstSegmentAt and emit entered,
 * exited and opened.
 */
#include "design/SunburstChart.h"

#include "design/Appearance.h"
#include "design/Palette.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QThreadPool>
#include <QtMath>

namespace tidwick {
namespace {

// Length of the opacity fade, in milliseconds.
constexpr int fadeMs = 150;

// Ease-out: the cubic Bézier (0, 0), (0.58, 1), (1, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Whether two lists of arcs look the same but for their opacities.
bool sameDrawing(const QList<SunburstSegment> &a, const QList<SunburstSegment> &b)
{
    // The four-iterator std::equal is false when the lists differ in length, so adding or removing
    // an arc counts as a new drawing. Opacity is not compared, so a change that only moves
    // opacities needs no repaint.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SunburstSegment &x, const SunburstSegment &y) {
        return x.start == y.start && x.end == y.end && x.inner == y.inner && x.outer == y.outer
               && x.colorName == y.colorName && x.owner == y.owner;
    });
}

} // namespace

SunburstChart::SunburstChart(QQuickItem *parent)
    : QQuickItem(parent)
{
    m_fade.setDuration(fadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(easeOut());
    // Each tick stores the eased value, which shownOpacityAt reads, and schedules a paint-node
    // update.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
    // stopFade pins m_progress at 1, so every arc then shows its target opacity.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        stopFade();
        update();
    });
    // Without this flag updatePaintNode is never called.
    setFlag(ItemHasContents);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    // The palette colours depend on the dark setting, so a theme change repaints the layers
    // without rebuilding the arcs.
    connect(Appearance::instance(), &Appearance::darkChanged, this, &SunburstChart::draw);
}

SunburstChart::~SunburstChart() = default;

void SunburstChart::setNode(const StorageNode &node)
{
    if (m_node == node)
        return;
    // A different name counts as a different folder. rebuild then drops the old pictures and fades
    // nothing in from the old arcs.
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
// starts without fading, and without the old folder's pictures.
void SunburstChart::rebuild(bool newNode)
{
    QList<SunburstSegment> next =
        sunburstSegments(m_node, m_path, m_hover.isEmpty() ? std::nullopt : std::optional(m_hover));
    // Taken before m_segments is replaced, because shownOpacityAt indexes the old list. Keyed by
    // id so an arc keeps its value even if it moves in the list.
    QHash<QString, double> shown;
    if (!newNode) {
        for (qsizetype i = 0; i < m_segments.size(); ++i)
            shown.insert(m_segments.at(i).id, shownOpacityAt(i));
    }
    QList<double> from;
    from.reserve(next.size());
    bool fades = false;
    for (const SunburstSegment &segment : next) {
        // An arc that was not shown before starts at its target and does not fade. Example: an arc
        // fading from 0.3 to 1 at progress 0.5 shows 0.65, so a new fade starts from 0.65 and does
        // not jump.
        from.append(shown.value(segment.id, segment.opacity));
        fades = fades || from.last() != segment.opacity;
    }
    const bool redraw = newNode || !sameDrawing(m_segments, next);
    m_segments = std::move(next);
    m_fromOpacity = std::move(from);
    if (redraw) {
        // Indexes into the old list mean nothing for the new arcs. Resetting them makes the next
        // pointer move check the arc under it again and cancels a pending click.
        m_underPointer = -1;
        m_pressed = -1;
        if (newNode) {
            // Only for a new folder are the old pictures dropped. Otherwise they stay on screen
            // until takePictures replaces them.
            m_pictures.clear();
            m_frozenOpacity.clear();
            m_picturesChanged = true;
        }
        draw();
    }
    // A fade already running restarts from progress 0; the start values captured above hold its
    // mid-fade opacities.
    if (fades)
        startFade();
    else
        stopFade();
    update();
    emit segmentsChanged();
}

// Paints the layers on the shared pool; the newest drawing asked for wins.
void SunburstChart::draw()
{
    // Bumping the generation makes isDrawn false, so drawnChanged is emitted only when it was true
    // before.
    const bool wasDrawn = isDrawn();
    ++m_generation;
    if (wasDrawn)
        emit drawnChanged();
    // The generation is still bumped, so isDrawn stays false. itemChange and geometryChange call
    // draw again once there is a window and a size.
    if (!window() || width() <= 0 || height() <= 0)
        return;  // drawn once it is placed
    const bool dark = Appearance::instance()->isDark();
    QList<QColor> colors;
    colors.reserve(m_segments.size());
    for (const SunburstSegment &segment : m_segments)
        colors.append(paletteColor(segment.colorName, dark));
    // The worker gets copies of everything it needs and never reads the item. Its result is posted
    // back to the application's thread, and the QPointer skips it if the chart was deleted in the
    // meantime.
    QThreadPool::globalInstance()->start(
        [self = QPointer<SunburstChart>(this), generation = m_generation, segments = m_segments,
         layers = sunburstLayers(m_segments), colors, size = size(),
         ratio = window()->effectiveDevicePixelRatio()]() mutable {
            QList<LayerPicture> pictures = paintSunburstLayers(segments, layers, colors, size, ratio);
            QMetaObject::invokeMethod(
                qApp,
                [self = std::move(self), generation, pictures = std::move(pictures)]() mutable {
                    if (self)
                        self->takePictures(generation, std::move(pictures));
                },
                Qt::QueuedConnection);
        });
}

void SunburstChart::takePictures(quint64 generation, QList<LayerPicture> pictures)
{
    // Only the latest request is kept. If draw ran for generations 5 and 6, the result for 5
    // arrives, fails this check and is dropped.
    if (generation != m_generation)
        return;
    m_pictures = std::move(pictures);
    // Fresh pictures follow the live fade, not opacities frozen by showCopyOf.
    m_frozenOpacity.clear();
    m_picturesChanged = true;
    m_drawnGeneration = generation;
    update();
    emit drawnChanged();
}

void SunburstChart::showCopyOf(SunburstChart *other)
{
    // Copying from null or from itself does nothing.
    if (!other || other == this)
        return;
    stopFade();
    m_node = other->m_node;
    m_path = other->m_path;
    m_hover = other->m_hover;
    m_segments = other->m_segments;
    // After stopFade the progress is 1, so shownOpacityAt returns each segment's own opacity,
    // which the loop below sets to other's current value.
    m_fromOpacity.clear();
    // It keeps the opacities of the moment it was copied.
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments[i].opacity = other->shownOpacityAt(i);
    m_pictures = other->m_pictures;
    m_frozenOpacity.clear();
    for (const LayerPicture &picture : m_pictures) {
        // A layer's opacity is that of its first arc, or 1.0 when other has no such arc.
        const qsizetype index = other->indexOf(picture.firstId);
        m_frozenOpacity.append(index < 0 ? 1.0 : other->shownOpacityAt(index));
    }
    m_picturesChanged = true;
    // The copied pictures count as drawn. The bump also makes takePictures drop any painting still
    // pending for this item.
    m_drawnGeneration = ++m_generation;
    m_underPointer = m_pressed = -1;
    update();
    emit nodeChanged();
    emit segmentsChanged();
    emit drawnChanged();
}

QSGNode *SunburstChart::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // An opacity node, not a plain one: the software renderer places a
    // layer added later by the state it keeps for its parent, and it keeps
    // none for plain nodes, so the layer would land at the window's corner.
    QSGNode *root = old ? old : new QSGOpacityNode;
    // Children are replaced only when new pictures arrived. Otherwise the existing nodes and
    // textures are reused and only their opacities change below.
    if (m_picturesChanged) {
        while (QSGNode *child = root->firstChild()) {
            root->removeChildNode(child);
            delete child;
        }
        for (const LayerPicture &picture : m_pictures) {
            auto *layer = new QSGOpacityNode;
            QSGImageNode *image = window()->createImageNode();
            image->setTexture(window()->createTextureFromImage(picture.image));
            // The image node deletes its texture with itself, so deleting a child above also frees
            // its texture.
            image->setOwnsTexture(true);
            image->setFiltering(QSGTexture::Linear);
            image->setRect(picture.rect);
            layer->appendChildNode(image);
            root->appendChildNode(layer);
        }
        m_picturesChanged = false;
    }
    // Maps each id to its index once per update, so each layer's lookup below needs no linear
    // search.
    QHash<QString, qsizetype> indexes;
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        indexes.insert(m_segments.at(i).id, i);
    qsizetype k = 0;
    // The children were built from m_pictures in the same order, so k indexes both.
    for (QSGNode *child = root->firstChild(); child; child = child->nextSibling(), ++k) {
        const qsizetype index = indexes.value(m_pictures.at(k).firstId, -1);
        // Frozen opacities from showCopyOf come first, then the live fade of the layer's first
        // arc, and 1.0 when that arc is no longer listed.
        const double opacity = !m_frozenOpacity.isEmpty() ? m_frozenOpacity.at(k)
                               : index >= 0                ? shownOpacityAt(index)
                                                           : 1.0;
        static_cast<QSGOpacityNode *>(child)->setOpacity(opacity);
    }
    return root;
}

void SunburstChart::startFade()
{
    m_fade.stop();
    m_progress = 0;
    m_fade.start();
    // std::exchange returns the old flag, so fadingChanged is emitted only when fading goes from
    // false to true.
    if (!std::exchange(m_fading, true))
        emit fadingChanged();
}

void SunburstChart::stopFade()
{
    m_fade.stop();
    m_progress = 1;
    if (std::exchange(m_fading, false))
        emit fadingChanged();
}

void SunburstChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The pictures are pixel images for one size, so any size change repaints them; a move alone
    // does not.
    if (newGeometry.size() != oldGeometry.size())
        draw();
}

void SunburstChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Catches the case where draw returned early because the item had no window yet.
    if (change == ItemSceneChange && value.window && !isDrawn())
        draw();
}

// Linear between the fade's start and target at the eased progress. Example: from 0.2 to 1 at
// progress 0.5 gives 0.6. An index past m_fromOpacity, as after showCopyOf, reads the target.
double SunburstChart::shownOpacityAt(qsizetype index) const
{
    const double to = m_segments.at(index).opacity;
    if (m_progress >= 1)
        return to;
    const double from = m_fromOpacity.value(index, to);
    return from + (to - from) * m_progress;
}

// Only a pointer that moves enters an arc: the hover the scene sends when
// arcs change under a resting pointer (a folder just opened, the chart
// growing in) must not highlight the new folder.
void SunburstChart::pointerAt(const QHoverEvent &event)
{
    // Hover events at an unchanged scene position are ignored, which is how a resting pointer is
    // told apart from a moving one.
    if (m_lastPointer == event.scenePosition())
        return;
    m_lastPointer = event.scenePosition();
    const qsizetype index = sunburstSegmentAt(m_segments, event.position(), size());
    // A list row's exit can come after the chart's entry and clear the
    // hover the arc just set; the next move over the arc sets it again.
    const bool sameArc = index == m_underPointer && (index < 0 || m_segments.at(index).owner == m_hover);
    if (sameArc)
        return;
    // Moving onto empty space inside the frame only clears m_underPointer; exited comes only from
    // hoverLeaveEvent.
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
    // Forgetting the last position lets re-entry at the same spot count as a move.
    m_lastPointer.reset();
    emit exited();
}

void SunburstChart::mousePressEvent(QMouseEvent *event)
{
    m_pressed = sunburstSegmentAt(m_segments, event->position(), size());
    // A press off any arc is rejected so it can reach the items beneath; an accepted press is what
    // delivers the release.
    event->setAccepted(m_pressed >= 0);
}

// A click is a press and a release on the same arc.
void SunburstChart::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is cleared whatever the release hits, so a later release cannot reuse it.
    const qsizetype pressed = std::exchange(m_pressed, -1);
    if (pressed < 0 || sunburstSegmentAt(m_segments, event->position(), size()) != pressed)
        return;
    // Arcs without a drill path ignore clicks.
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
    // Design units are scaled by the shorter side. The point lies at the mid angle (radians, y
    // downward) and the mid radius: an arc from radius 40 to 60 at scale 0.5 gives 25 points from
    // the centre.
    const double scale = std::min(width(), height()) / sunburstDesignSize;
    const double angle = (s.start + s.end) / 2;
    const double radius = (s.inner + s.outer) / 2 * scale;
    return {width() / 2 + radius * std::cos(angle), height() / 2 + radius * std::sin(angle)};
}

double SunburstChart::shownOpacity(const QString &id) const
{
    const qsizetype index = indexOf(id);
    // -1 marks an id that is not among the arcs.
    return index < 0 ? -1 : shownOpacityAt(index);
}

} // namespace tidwick
