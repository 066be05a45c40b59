#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace tidwick {

// The drop shadow of a rounded rectangle, blurred with a true Gaussian, for
// shadows too wide for SoftShadow's stacked bands to look smooth. The shape
// is the item's rectangle inset by `reach` on every side, moved by the
// offset; the blur spreads into the inset. Place it with
// `anchors.fill: target; anchors.margins: -reach`.
class BlurredShadow : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
    // Like SoftShadow: spread as a Gaussian of standard deviation blur / 2.
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY shapeChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY shapeChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal reach READ reach NOTIFY shapeChanged)
public:
    explicit BlurredShadow(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    qreal offsetX() const { return m_offsetX; }
    void setOffsetX(qreal offset);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal offset);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // How far past the shape the shadow can be seen: three standard
    // deviations beyond the larger offset.
    qreal reach() const;

signals:
    void shapeChanged();

private:
    void change(qreal &field, qreal value);

    qreal m_radius = 0;
    qreal m_blur = 0;
    qreal m_offsetX = 0;
    qreal m_offsetY = 0;
    QColor m_color = QColor(0, 0, 0, 25);
};

} // namespace tidwick
