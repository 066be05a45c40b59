#pragma once

#include <QByteArray>
#include <QColor>
#include <QQuickPaintedItem>
#include <QSvgRenderer>
#include <memory>

namespace tidwick {

// Symbols are our own line drawings on a 24-unit grid, one SVG file per name
// ("arrow.clockwise.svg") in the QML module's icons folder. Strokes and fills
// use currentColor; the main stroke width is written as 1.7 and follows the weight.

// Lower-case words of letters and digits joined by dots.
bool isSymbolName(QStringView name);

// The SVG of a symbol, or empty when there is no such symbol.
QByteArray symbolSource(const QString &name);

// The stroke width on the 24-unit grid for a font weight (100 to 900; 400 is regular).
qreal symbolStrokeWidth(int weight);

// The SVG with its colour (opaque; alpha is applied when painting) and stroke width filled in.
QByteArray styledSymbol(const QByteArray &source, int weight, const QColor &color);

// The square a symbol of `pointSize` occupies, centred in `frame`: the drawing
// area of the grid (2 to 22) comes out `pointSize` tall.
QRectF symbolBox(const QRectF &frame, qreal pointSize);

// Draws a named symbol; an unknown name draws nothing.
class Symbol : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(qreal pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
public:
    explicit Symbol(QQuickItem *parent = nullptr);
    ~Symbol() override;
    void paint(QPainter *painter) override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    qreal pointSize() const { return m_pointSize; }
    void setPointSize(qreal pointSize);
    int weight() const { return m_weight; }
    void setWeight(int weight);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool available() const { return !m_source.isEmpty(); }

signals:
    void nameChanged();
    void pointSizeChanged();
    void weightChanged();
    void colorChanged();
    void availableChanged();

private:
    void restyle();

    QString m_name;
    qreal m_pointSize = 13;
    int m_weight = 400;
    QColor m_color = Qt::black;
    QByteArray m_source;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace tidwick
