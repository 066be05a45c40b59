#pragma once

#include "design/StorageChart.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QQuickPaintedItem>

namespace tidwick {

// The sunburst's two rings of arcs, painted in one item. The pointer counts
// only over an arc: `entered` names the arc's owner as the pointer comes
// onto it, `opened` gives the arc's drill path on a click; `exited` tells that
// the pointer has left the chart's frame.
// A change of opacity (the hover) eases out over 0.15 s; a change of
// angles or radii is drawn at once.
class SunburstChart : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(tidwick::StorageNode node READ node WRITE setNode NOTIFY nodeChanged)
    // The path of `node` itself, which every drill path extends.
    Q_PROPERTY(QStringList path READ path WRITE setPath NOTIFY pathChanged)
    // The hovered child's name; empty for none.
    Q_PROPERTY(QString hover READ hover WRITE setHover NOTIFY hoverChanged)
    Q_PROPERTY(int segmentCount READ segmentCount NOTIFY segmentsChanged)
    Q_PROPERTY(bool fading READ isFading NOTIFY fadingChanged)
public:
    explicit SunburstChart(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    StorageNode node() const { return m_node; }
    void setNode(const StorageNode &node);
    QStringList path() const { return m_path; }
    void setPath(const QStringList &path);
    QString hover() const { return m_hover; }
    void setHover(const QString &hover);
    int segmentCount() const { return int(m_segments.size()); }
    bool isFading() const { return m_fading; }
    const QList<SunburstSegment> &segments() const { return m_segments; }

    // Draws what `other` draws now, as it is, for a copy that leaves.
    Q_INVOKABLE void showCopyOf(tidwick::SunburstChart *other);

    // For tests and benchmarks: the arcs' ids in drawing order, a point in
    // the middle of one arc (item coordinates; (-1, -1) when there is no
    // such arc), and the opacity an arc is drawn with at this moment.
    Q_INVOKABLE QStringList segmentIds() const;
    Q_INVOKABLE QPointF pointInside(const QString &id) const;
    Q_INVOKABLE double shownOpacity(const QString &id) const;

signals:
    void nodeChanged();
    void pathChanged();
    void hoverChanged();
    void segmentsChanged();
    void fadingChanged();
    void entered(const QString &owner);
    void exited();
    void opened(const QStringList &path);

protected:
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void rebuild(bool newNode);
    void startFade();
    void stopFade();
    void advanceFade();
    void rebuildPaths();
    void pointerAt(const QHoverEvent &event);
    qsizetype indexOf(const QString &id) const;
    double shownOpacityAt(qsizetype index) const;

    StorageNode m_node;
    QStringList m_path;
    QString m_hover;
    QList<SunburstSegment> m_segments;
    QList<double> m_fromOpacity;  // where each arc's fade starts
    // The fade runs on the window's frames.
    double m_progress = 1;  // eased, 0 to 1
    bool m_fading = false;
    QElapsedTimer m_fadeClock;
    QEasingCurve m_easing;
    QMetaObject::Connection m_frames;
    QList<QPainterPath> m_paths;  // one outline per arc, for the current size
    QPainterPath m_outlines;      // all of them, stroked in one pass
    std::optional<QPointF> m_lastPointer;  // in the scene
    qsizetype m_underPointer = -1;
    qsizetype m_pressed = -1;
};

} // namespace tidwick
