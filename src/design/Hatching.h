/*
 * Declares a painted QML item whose colour, spacing and stroke width are notifying properties that
 * paint reads.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace tidwick {

// Parallel 45-degree strokes across the whole item (see hatchingStrokes).
class Hatching : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
public:
    explicit Hatching(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal lineWidth);

signals:
    void colorChanged();
    void spacingChanged();
    void lineWidthChanged();

private:
    QColor m_color = Qt::black;
    // Passed to hatchingStrokes together with the item size, and that function decides how it
    // turns into the gap between strokes.
    qreal m_spacing = 5;
    // Used as the pen width in paint.
    qreal m_lineWidth = 1;
};

} // namespace tidwick
