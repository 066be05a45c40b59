/*
 * Checks the symbol drawings. symbolSource looks up a symbol's SVG by name, styledSymbol applies a
 * weight and a colour, and the Symbol item paints the result. The tests render the SVG into a
 * transparent image and count pixels to judge what was drawn. Names that are unknown or shaped
 * like paths must yield no drawing at all.
 */
#include "design/Symbol.h"

#include <QPainter>
#include <QTest>

using namespace tidwick;

namespace {

// Every symbol name the screens use.
const QStringList screenSymbols{
    "archivebox", "arrow.clockwise", "arrow.counterclockwise", "arrow.down.to.line", "chart.pie",
    "checkmark", "checkmark.circle.fill", "checkmark.shield", "chevron.left.forwardslash.chevron.right",
    "chevron.right", "cube.transparent", "cursorarrow", "doc.text", "doc.text.magnifyingglass",
    "exclamationmark.triangle.fill", "eye", "folder", "gauge.with.dots.needle.67percent", "hammer",
    "hand.raised.fill", "iphone", "lock", "magnifyingglass", "minus.square", "plus",
    "questionmark.folder", "shippingbox", "slider.horizontal.3", "sparkles", "trash", "xmark.circle.fill",
};

// Scales the SVG to fill a side × side square over a transparent fill, so any pixel still clear
// afterwards was not drawn.
QImage render(const QByteArray &svg, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, side, side));
    return image;
}

// Counts only pixels that are more than half opaque (alpha above 127), so faint antialiased
// fringes are left out.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 127 ? 1 : 0;
    return count;
}

} // namespace

class TestSymbols : public QObject
{
    Q_OBJECT
private slots:
    void everyScreenSymbolIsDrawn_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : screenSymbols)
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyScreenSymbolIsDrawn()
    {
        QFETCH(QString, name);
        const QByteArray source = symbolSource(name);
        QVERIFY2(!source.isEmpty(), "no drawing");
        const QByteArray styled = styledSymbol(source, QFont::Normal, QColor(10, 20, 30));
        QVERIFY(QSvgRenderer(styled).isValid());
        // Each styled symbol keeps a 24 × 24 unit grid.
        QCOMPARE(QSvgRenderer(styled).viewBoxF(), QRectF(0, 0, 24, 24));
        // Rendered at 48 pixels, twice the grid, which gives 2304 pixels in all.
        const QImage image = render(styled, 48);
        // More than 20 covered pixels means a blank or nearly empty drawing fails.
        QVERIFY(opaquePixels(image) > 20);
        // Drawn in the given colour only.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    QCOMPARE(QColor(image.pixel(x, y)), QColor(10, 20, 30));
    }

    void unknownOrUnsafeNamesHaveNoDrawing_data()
    {
        QTest::addColumn<QString>("name");
        // Each of these names must give an empty source.
        QTest::newRow("unknown") << "no.such.symbol";
        QTest::newRow("empty") << "";
        // Names match only as written: "trash" has a drawing, but "Trash" has none.
        QTest::newRow("upper case") << "Trash";
        // A relative path out of the folder and an absolute path both get no drawing.
        QTest::newRow("leaves the folder") << "../icons/trash";
        QTest::newRow("a path") << "/etc/passwd";
        QTest::newRow("empty word") << "arrow..clockwise";
    }

    void unknownOrUnsafeNamesHaveNoDrawing()
    {
        QFETCH(QString, name);
        QVERIFY(symbolSource(name).isEmpty());
    }

    void weightThickensTheStroke()
    {
        const QByteArray source = symbolSource(QStringLiteral("checkmark"));
        // Normal weight gives a stroke width of 1.700 and Black gives 3.100.
        QVERIFY(styledSymbol(source, QFont::Normal, Qt::black).contains("stroke-width=\"1.700\""));
        QVERIFY(styledSymbol(source, QFont::Black, Qt::black).contains("stroke-width=\"3.100\""));
        // A weight of 5000, beyond Black, still gives 3.100.
        QVERIFY(styledSymbol(source, 5000, Qt::black).contains("stroke-width=\"3.100\""));
        const int regular = opaquePixels(render(styledSymbol(source, QFont::Normal, Qt::black), 48));
        const int black = opaquePixels(render(styledSymbol(source, QFont::Black, Qt::black), 48));
        // The heavier stroke has to cover more than one and a half times as many pixels.
        QVERIFY(black > regular * 3 / 2);
    }

    void symbolIsCentredAtItsPointSize()
    {
        // The grid's drawing area (20 of 24 units) comes out pointSize tall.
        QCOMPARE(symbolBox(QRectF(0, 0, 16, 16), 10), QRectF(2, 2, 12, 12));
        // In the line above, 10 points of drawing area make the 24-unit grid 12 points, centred
        // with (16 − 12) / 2 = 2 on each side. Here a size of 20 makes a 24-point box, wider than
        // the 20-wide rect, yet still centred on its centre (20, 15).
        QCOMPARE(symbolBox(QRectF(10, 0, 20, 30), 20).center(), QPointF(20, 15));
    }

    void itemWithAnUnknownNameDrawsNothing()
    {
        Symbol symbol;
        symbol.setSize(QSizeF(24, 24));
        symbol.setName(QStringLiteral("no.such.symbol"));
        // An unknown name leaves the item unavailable, and painting it must draw nothing.
        QVERIFY(!symbol.available());
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            symbol.paint(&painter);
        }
        QCOMPARE(opaquePixels(image), 0);

        // Painting again onto the same image works because nothing was drawn there before.
        symbol.setName(QStringLiteral("trash"));
        QVERIFY(symbol.available());
        {
            QPainter painter(&image);
            symbol.paint(&painter);
        }
        QVERIFY(opaquePixels(image) > 0);
    }
};

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
