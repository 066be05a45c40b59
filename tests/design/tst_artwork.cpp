#include "design/ArtworkPainter.h"
#include "design/ArtworkPaths.h"

#include <QPainter>
#include <QTest>

using namespace tidwick;

namespace {

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// How many pixels of a column are painted more than half opaque.
int paintedRunInColumn(const QImage &image, int x, int fromY, int toY)
{
    int count = 0;
    for (int y = fromY; y <= toY; ++y)
        count += qAlpha(image.pixel(x, y)) > 127 ? 1 : 0;
    return count;
}

// The bounds of every pixel that is not fully transparent.
QRect paintedBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class TestArtwork : public QObject
{
    Q_OBJECT
private slots:
    void sweepGlyphKeepsToTheTopLeftSquare_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("48 x 24 uses scale 1") << QRectF(0, 0, 48, 24) << 1.0;
        QTest::newRow("24 x 48 uses scale 1") << QRectF(0, 0, 24, 48) << 1.0;
        QTest::newRow("offset 48 x 48 uses scale 2") << QRectF(10, 20, 48, 48) << 2.0;
        QTest::newRow("18 x 18 uses scale 0.75") << QRectF(0, 0, 18, 18) << 0.75;
    }

    void sweepGlyphKeepsToTheTopLeftSquare()
    {
        QFETCH(QRectF, rect);
        QFETCH(qreal, scale);
        QCOMPARE(sweepGlyphScale(rect), scale);

        const QRectF grid = sweepGlyphPath(QRectF(0, 0, glyphGrid, glyphGrid)).boundingRect();
        const QRectF fitted = sweepGlyphPath(rect).boundingRect();
        QCOMPARE(fitted.topLeft(), rect.topLeft() + grid.topLeft() * scale);
        QCOMPARE(fitted.size(), grid.size() * scale);
        // Not centred: whatever the rectangle has beyond its square stays empty.
        QVERIFY(fitted.right() <= rect.left() + glyphGrid * scale);
        QVERIFY(fitted.bottom() <= rect.top() + glyphGrid * scale);
    }

    void sweepGlyphHasPanHandleAndTwoCrumbs()
    {
        const QPainterPath path = sweepGlyphPath(QRectF(0, 0, 24, 24));
        int subpaths = 0;
        for (int i = 0; i < path.elementCount(); ++i)
            subpaths += path.elementAt(i).isMoveTo() ? 1 : 0;
        QCOMPARE(subpaths, 4);
        // From the left crumb to the handle's end, down to the pan's bottom.
        const QRectF bounds = path.boundingRect();
        QCOMPARE(bounds.left(), 2.0);
        QCOMPARE(bounds.right(), 21.0);
        QCOMPARE(bounds.bottom(), 18.0);
    }

    void sweepGlyphStrokeWidthIsOnTheGrid_data()
    {
        QTest::addColumn<qreal>("canvas");
        QTest::addColumn<qreal>("lineWidth");
        QTest::addColumn<qreal>("stroke");
        QTest::newRow("size 15, line width 2") << 15.0 << 2.0 << 1.25;
        QTest::newRow("size 24, line width 1.8") << 24.0 << 1.8 << 1.8;
        QTest::newRow("size 48, line width 2") << 48.0 << 2.0 << 4.0;
    }

    void sweepGlyphStrokeWidthIsOnTheGrid()
    {
        QFETCH(qreal, canvas);
        QFETCH(qreal, lineWidth);
        QFETCH(qreal, stroke);
        QCOMPARE(sweepGlyphStrokeWidth(canvas, lineWidth), stroke);
    }

    void paintedSweepGlyphStrokesAtItsWidth()
    {
        // At 48 points with line width 2 the strokes are 4 pixels thick; the
        // pan's bottom edge runs along y = 36 at x = 24.
        QImage image = blank(48, 48);
        {
            QPainter painter(&image);
            paintSweepGlyph(painter, QRectF(0, 0, 48, 48), Qt::black, 2);
        }
        QCOMPARE(paintedRunInColumn(image, 24, 30, 44), 4);
    }

    void starPointsFaceTheFourDirections()
    {
        const QPainterPath star = starPath(QPointF(24, 35), 5);
        QCOMPARE(star.boundingRect(), QRectF(19, 30, 10, 10));
        QCOMPARE(star.elementCount(), 9); // eight corners and the closing line
        QCOMPARE(QPointF(star.elementAt(0)), QPointF(24, 30));
        QCOMPARE(QPointF(star.elementAt(1)), QPointF(25.5, 33.5)); // k = 0.3 r
        QCOMPARE(QPointF(star.elementAt(2)), QPointF(29, 35));
        QVERIFY(star.contains(QPointF(24, 35)));
        QVERIFY(!star.contains(QPointF(27.5, 32.5))); // between two points
    }

    void logoHandleEndsInAnOutwardRoundCap()
    {
        // The cap's arc runs round the far side of its centre (87.325, 23.75),
        // so the outline reaches 3.6 beyond it to the right and above.
        const QRectF bounds = logoGlyphPath().boundingRect();
        QCOMPARE(bounds.right(), 87.325 + 3.6);
        QCOMPARE(bounds.top(), 23.75 - 3.6);
        QCOMPARE(bounds.bottom(), 72.0);
        QVERIFY(logoGlyphPath().contains(QPointF(87.325, 23.75)));
        QVERIFY(logoGlyphPath().contains(QPointF(60, 65)));
    }

    void continuousCornersStayInsideTheRectangle()
    {
        const QRectF rect(8, 8, 84, 84);
        const QPainterPath tile = continuousRoundedRect(rect, 19);
        QCOMPARE(tile.boundingRect(), rect);
        QVERIFY(tile.contains(rect.center()));
        QVERIFY(!tile.contains(rect.topLeft() + QPointF(2, 2)));
        QVERIFY(!tile.contains(rect.bottomRight() - QPointF(2, 2)));
        // An edge's middle is straight and on the rectangle.
        QVERIFY(tile.contains(QPointF(rect.center().x(), rect.top() + 0.01)));
        // A radius too large for the rectangle is clamped, not turned inside out.
        QCOMPARE(continuousRoundedRect(QRectF(0, 0, 40, 10), 50).boundingRect(), QRectF(0, 0, 40, 10));
    }

    void hatchingStrokePositions_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<QList<qreal>>("starts");
        QTest::newRow("10 x 4, spacing 5") << QSizeF(10, 4) << 5.0 << QList<qreal>{-4, 1, 6, 11};
        QTest::newRow("spacing 0 draws nothing") << QSizeF(10, 4) << 0.0 << QList<qreal>{};
        QTest::newRow("negative spacing draws nothing") << QSizeF(10, 4) << -5.0 << QList<qreal>{};
        QTest::newRow("empty area draws nothing") << QSizeF(0, 4) << 5.0 << QList<qreal>{};
    }

    void hatchingStrokePositions()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, spacing);
        QFETCH(QList<qreal>, starts);
        const QList<QLineF> strokes = hatchingStrokes(size, spacing);
        QCOMPARE(strokes.size(), starts.size());
        for (int i = 0; i < strokes.size(); ++i) {
            // Bottom-left to top-right at 45 degrees.
            QCOMPARE(strokes[i], QLineF(starts[i], size.height(), starts[i] + size.height(), 0));
        }
    }

    void hatchingCountDoesNotDriftWithFractionalSpacing()
    {
        // x runs from -0.3 while x < 3.3 in steps of 0.3: twelve strokes. Adding
        // 0.3 up twelve times falls just short of 3.3 and would draw a thirteenth.
        QCOMPARE(hatchingStrokes(QSizeF(3, 0.3), 0.3).size(), 12);
    }

    void menuBarIconNeedsAPainter()
    {
        QVERIFY(!drawMenuBarIcon(nullptr, QRectF(0, 0, 18, 18)));
        QPainter inactive;
        QVERIFY(!drawMenuBarIcon(&inactive, QRectF(0, 0, 18, 18)));
    }

    void menuBarIconIsBlackInsideItsInsetArea_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }

    void menuBarIconIsBlackInsideItsInsetArea()
    {
        QFETCH(qreal, ratio);
        const QImage image = menuBarIconImage(ratio);
        QCOMPARE(image.size(), QSize(18, 18) * ratio);
        const QRect painted = paintedBounds(image);
        QVERIFY(!painted.isEmpty());
        // The mark stays inside the 17-point square offset by half a point, stroke included.
        const QRect inset = QRectF(0.5 * ratio, 0.5 * ratio, 17 * ratio, 17 * ratio).toAlignedRect();
        QVERIFY2(inset.contains(painted), qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                                                         .arg(painted.x()).arg(painted.y())
                                                         .arg(painted.width()).arg(painted.height())));
        // A template image: black, shaded only by its alpha.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qRed(image.pixel(x, y)) | qGreen(image.pixel(x, y)) | qBlue(image.pixel(x, y)), 0);
    }

    void plainLogoHasNoShadowAndAnOpaqueGlyph()
    {
        QImage plain = blank(100, 100);
        QImage detailed = blank(100, 100);
        {
            QPainter painter(&plain);
            paintAppLogo(painter, QRectF(0, 0, 100, 100), false);
        }
        {
            QPainter painter(&detailed);
            paintAppLogo(painter, QRectF(0, 0, 100, 100), true);
        }
        // Outside the tile nothing is drawn.
        QCOMPARE(qAlpha(plain.pixel(3, 50)), 0);
        QCOMPARE(qAlpha(detailed.pixel(3, 50)), 0);
        // Inside the pan (G (55, 60) is tile (54.2, 58.4)) the plain glyph is
        // whiter: it is not thinned to 88 %.
        const QRgb plainGlyph = plain.pixel(54, 58);
        const QRgb detailedGlyph = detailed.pixel(54, 58);
        QVERIFY(qGreen(plainGlyph) > qGreen(detailedGlyph));
        // Just under the pan's bottom edge (G y 72 is tile y 68.5) the detailed
        // logo casts its warm shadow; the plain one shows only the tile there.
        QVERIFY(qGreen(detailed.pixel(50, 70)) < qGreen(plain.pixel(50, 70)));
    }

    void illustrationsFollowTheAppearance()
    {
        for (const bool dark : {false, true}) {
            const IllustrationColors colors = IllustrationColors::forAppearance(dark);
            QImage image = blank(100, 100);
            {
                QPainter painter(&image);
                paintIdleIllustration(painter, QRectF(0, 0, 100, 100), colors);
            }
            // The disc at its top, the pan in its middle.
            QCOMPARE(QColor(image.pixel(54, 14)), colors.warmBackground);
            QCOMPARE(QColor(image.pixel(60, 60)), colors.accent);
        }
    }
};

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
