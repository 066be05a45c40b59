/*
 * Loads symbol SVGs by name from the resource folder, keeping each file's bytes in a cache, and
 * paints them in a QQuickPaintedItem. Before parsing, the colour and the regular stroke width in
 * the SVG text are replaced according to the item's colour and weight. Setters that change the SVG
 * text drop the renderer, and paint builds a new one on demand; a change of alpha or size only
 * repaints.
 */
#include "design/Symbol.h"

#include "model/PropertyChange.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>

namespace tidwick {
namespace {

const QString symbolFolder = QStringLiteral(":/qt/qml/Tidwick/design/icons/");
// The exact attribute text that styledSymbol replaces; strokes written any other way keep their
// width.
const QByteArray regularStroke = QByteArrayLiteral("stroke-width=\"1.7\"");

constexpr qreal gridSide = 24;
constexpr qreal drawingSide = 20; // the grid's drawing area, 2 to 22

} // namespace

bool isSymbolName(QStringView name)
{
    // Names with slashes, upper case or empty words fail the pattern, so no path is built from
    // them.
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)*$"));
    return pattern.match(name).hasMatch();
}

QByteArray symbolSource(const QString &name)
{
    // Missing files are cached as empty too, so a wrong name is looked up on disk only once.
    static QHash<QString, QByteArray> cache;
    if (!isSymbolName(name))
        return {};
    const auto cached = cache.constFind(name);
    if (cached != cache.constEnd())
        return *cached;
    QFile file(symbolFolder + name + QStringLiteral(".svg"));
    const QByteArray source = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    cache.insert(name, source);
    return source;
}

qreal symbolStrokeWidth(int weight)
{
    const int clamped = std::clamp(weight, 100, 900);
    // 0.0028 per weight unit around 1.7: weight 100 gives 0.86, 900 gives 3.1.
    return 1.7 + (clamped - 400) * 0.0028;
}

QByteArray styledSymbol(const QByteArray &source, int weight, const QColor &color)
{
    QByteArray styled = source;
    // Hex RGB drops alpha; paint applies alpha through the painter's opacity.
    styled.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    styled.replace(regularStroke,
                   "stroke-width=\"" + QByteArray::number(symbolStrokeWidth(weight), 'f', 3) + '"');
    return styled;
}

QRectF symbolBox(const QRectF &frame, qreal pointSize)
{
    // The 20-unit drawing area should come out pointSize tall, so the whole 24-unit grid is scaled
    // up: 13 pt gives a 15.6-point square.
    const qreal side = pointSize * gridSide / drawingSide;
    return QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
}

Symbol::Symbol(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

Symbol::~Symbol() = default;

void Symbol::setName(const QString &name)
{
    if (name == m_name)
        return;
    // availableChanged is emitted only when the name change moves between a found and a missing
    // source.
    const bool wasAvailable = available();
    m_name = name;
    m_source = symbolSource(name);
    emit nameChanged();
    if (available() != wasAvailable)
        emit availableChanged();
    restyle();
}

void Symbol::setPointSize(qreal pointSize)
{
    if (changeProperty(this, m_pointSize, pointSize, &Symbol::pointSizeChanged))
        update();
}

void Symbol::setWeight(int weight)
{
    if (changeProperty(this, m_weight, weight, &Symbol::weightChanged))
        restyle();
}

void Symbol::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    // When only alpha differs, the styled SVG is the same, so the renderer is kept.
    const bool onlyAlpha = color.rgb() == m_color.rgb();
    m_color = color;
    emit colorChanged();
    if (onlyAlpha)
        update();
    else
        restyle();
}

// The drawing is parsed when it is first painted: a symbol's name, weight
// and colour are set one by one as it is made, and a hidden one (a check
// box's unticked mark) is never painted at all.
void Symbol::restyle()
{
    m_renderer.reset();
    update();
}

void Symbol::paint(QPainter *painter)
{
    // Built on first paint after a restyle; an unknown name leaves it null and nothing is drawn.
    if (!m_renderer && available())
        m_renderer = std::make_unique<QSvgRenderer>(styledSymbol(m_source, m_weight, m_color));
    if (!m_renderer || !m_renderer->isValid())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(m_color.alphaF());
    m_renderer->render(painter, symbolBox(boundingRect(), m_pointSize));
}

} // namespace tidwick
