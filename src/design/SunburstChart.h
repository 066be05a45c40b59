#pragma once

#include "design/SunburstLayers.h"

#include <QQuickItem>
#include <QVariantAnimation>

namespace tidwick {

// The sunburst's two rings of arcs. The pointer counts only over an arc:
// `entered` names the arc's owner as the pointer comes onto it, `opened`
// gives the arc's drill path on a click; `exited` tells that the pointer
// has left the chart's frame.
//
// Arcs are drawn off the main thread into one picture per layer (a child's
// inner arc, or its outer arcs), which the scene graph shows with the
// layer's opacity: a change of the hover eases the opacities out over
// 0.15 s with the other animations and draws nothing again; a change of
// angles or radii is drawn at once, keeping the last pictures of the same
// folder until the new ones are ready.
class SunburstChart : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(tidwick::StorageNode node READ node WRITE setNode NOTIFY nodeChanged)
    // The path of `node` itself, which every drill path extends.
    Q_PROPERTY(QStringList path READ path WRITE setPath NOTIFY pathChanged)
    // The hovered child's name; empty for none.
    Q_PROPERTY(QString hover READ hover WRITE setHover NOTIFY hoverChanged)
    Q_PROPERTY(int segmentCount READ segmentCount NOTIFY segmentsChanged)
    Q_PROPERTY(bool fading READ isFading NOTIFY fadingChanged)
    // The pictures on screen show the current arcs.
    Q_PROPERTY(bool drawn READ isDrawn NOTIFY drawnChanged)
public:
    explicit SunburstChart(QQuickItem *parent = nullptr);
    ~SunburstChart() override;

    StorageNode node() const { return m_node; }
    void setNode(const StorageNode &node);
    QStringList path() const { return m_path; }
    void setPath(const QStringList &path);
    QString hover() const { return m_hover; }
    void setHover(const QString &hover);
    int segmentCount() const { return int(m_segments.size()); }
    bool isFading() const { return m_fading; }
    bool isDrawn() const { return m_drawnGeneration == m_generation; }
    const QList<SunburstSegment> &segments() const { return m_segments; }

    // Shows what `other` shows now, as it is, for a copy that leaves.
    Q_INVOKABLE void showCopyOf(tidwick::SunburstChart *other);

    // For tests and benchmarks: the arcs' ids in drawing order, a point in
    // the middle of one arc (item coordinates; (-1, -1) when there is no
    // such arc), and the opacity an arc is shown with at this moment.
    Q_INVOKABLE QStringList segmentIds() const;
    Q_INVOKABLE QPointF pointInside(const QString &id) const;
    Q_INVOKABLE double shownOpacity(const QString &id) const;

signals:
    void nodeChanged();
    void pathChanged();
    void hoverChanged();
    void segmentsChanged();
    void fadingChanged();
    void drawnChanged();
    void entered(const QString &owner);
    void exited();
    void opened(const QStringList &path);

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void rebuild(bool newNode);
    void draw();
    void takePictures(quint64 generation, QList<LayerPicture> pictures);
    void startFade();
    void stopFade();
    void pointerAt(const QHoverEvent &event);
    qsizetype indexOf(const QString &id) const;
    double shownOpacityAt(qsizetype index) const;

    StorageNode m_node;
    QStringList m_path;
    QString m_hover;
    QList<SunburstSegment> m_segments;
    QList<double> m_fromOpacity;  // where each arc's fade starts

    // The fade runs on the window's animation clock.
    double m_progress = 1;  // eased, 0 to 1
    bool m_fading = false;
    QVariantAnimation m_fade;

    // What is on screen, and which drawing of the arcs it is.
    QList<LayerPicture> m_pictures;
    QList<double> m_frozenOpacity;  // a leaving copy's, by picture
    bool m_picturesChanged = false;
    quint64 m_generation = 0;       // of the arcs' geometry and colours
    quint64 m_drawnGeneration = 0;  // of the pictures

    std::optional<QPointF> m_lastPointer;  // in the scene
    qsizetype m_underPointer = -1;
    qsizetype m_pressed = -1;
};

} // namespace tidwick
