#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace tidwick {

// A drawing in a square `size` x `size` frame, centred in the item. The item
// takes that frame as its implicit size; without a size it uses its smaller side.
// Derived types name it with its namespace so that QML tooling finds the base.
class SquareArtwork : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
public:
    explicit SquareArtwork(QQuickItem *parent = nullptr);

    qreal size() const { return m_size; }
    void setSize(qreal size);

signals:
    void sizeChanged();

protected:
    QRectF frame() const;

private:
    qreal m_size = 0;
};

// The program's stroked sweep mark; `lineWidth` is measured on its 24-unit grid.
class SweepGlyph : public tidwick::SquareArtwork
{
    Q_OBJECT
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit SweepGlyph(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal lineWidth);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void lineWidthChanged();
    void colorChanged();

private:
    qreal m_lineWidth = 2;
    QColor m_color = Qt::black;
};

// The application mark: plain, or detailed with highlight, swoosh, shadow and rim.
// Its colours are its own and do not follow the appearance.
class AppLogo : public tidwick::SquareArtwork
{
    Q_OBJECT
    Q_PROPERTY(bool detailed READ detailed WRITE setDetailed NOTIFY detailedChanged)
public:
    explicit AppLogo(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    bool detailed() const { return m_detailed; }
    void setDetailed(bool detailed);

signals:
    void detailedChanged();

private:
    bool m_detailed = false;
};

// An illustration that fills its item and redraws when the appearance changes.
class Illustration : public QQuickPaintedItem
{
    Q_OBJECT
public:
    explicit Illustration(QQuickItem *parent = nullptr);
};

class IdleIllustration : public tidwick::Illustration
{
    Q_OBJECT
public:
    using Illustration::Illustration;
    void paint(QPainter *painter) override;
};

class SpotlessIllustration : public tidwick::Illustration
{
    Q_OBJECT
public:
    using Illustration::Illustration;
    void paint(QPainter *painter) override;
};

// The menu-bar mark as the tray shows it: the 18-point template image,
// recoloured with `color` the way a menu bar recolours template images.
class MenuBarIcon : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit MenuBarIcon(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void colorChanged();

private:
    QColor m_color = Qt::black;
};

// Covers the outside of one rounded corner with a flat colour. A card clips
// its content to its rounded shape this way where shaders are unavailable
// (the software renderer): the cap repaints what lies behind the card.
class CornerCap : public QQuickPaintedItem
{
    Q_OBJECT
    // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    Q_PROPERTY(int corner READ corner WRITE setCorner NOTIFY cornerChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit CornerCap(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    int corner() const { return m_corner; }
    void setCorner(int corner);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void cornerChanged();
    void colorChanged();

private:
    int m_corner = 0;
    QColor m_color = Qt::white;
};

} // namespace tidwick
