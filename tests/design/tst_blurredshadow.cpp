#include "design/BlurredShadow.h"

#include <QPainter>
#include <QTest>

using namespace tidwick;

namespace {

// The shadow of a 100 x 60 shape drawn on its own, its item grown by `reach`.
QImage paintShadow(BlurredShadow &shadow)
{
    const qreal reach = shadow.reach();
    shadow.setSize(QSizeF(100 + 2 * reach, 60 + 2 * reach));
    QImage image(shadow.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    shadow.paint(&painter);
    return image;
}

} // namespace

class TestBlurredShadow : public QObject
{
    Q_OBJECT
private slots:
    void reachCoversTheBlurAndTheOffset()
    {
        BlurredShadow shadow;
        shadow.setBlur(15);
        shadow.setOffsetY(12);
        QCOMPARE(shadow.reach(), std::ceil(3 * 7.5 + 12));
        shadow.setOffsetX(-20);
        QCOMPARE(shadow.reach(), std::ceil(3 * 7.5 + 20));
    }

    // Full colour strength under the shape's middle, fading smoothly to
    // nothing at the item's edge, moved down by the offset, the hue kept.
    void fallsOffSmoothlyFromTheShape()
    {
        BlurredShadow shadow;
        shadow.setBlur(15);
        shadow.setOffsetY(12);
        shadow.setRadius(14);
        shadow.setColor(QColor(60, 45, 20, 36));
        const QImage image = paintShadow(shadow);
        const int reach = int(shadow.reach());
        const int middleX = image.width() / 2;
        const QRgb centre = image.pixel(middleX, reach + 30 + 12);
        QVERIFY(std::abs(qAlpha(centre) - 36) <= 1);
        QVERIFY(qRed(centre) > qGreen(centre) && qGreen(centre) > qBlue(centre));
        QCOMPARE(qAlpha(image.pixel(middleX, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(0, image.height() / 2)), 0);

        // Down the middle, from the shape's lower edge outwards: no step
        // larger than a smooth fall allows, and never darker further out.
        int previous = qAlpha(image.pixel(middleX, reach + 60 + 12 - 8));
        int largestStep = 0;
        for (int y = reach + 60 + 12 - 7; y < image.height(); ++y) {
            const int alpha = qAlpha(image.pixel(middleX, y));
            QVERIFY2(alpha <= previous, qPrintable(QString::number(y)));
            largestStep = std::max(largestStep, previous - alpha);
            previous = alpha;
        }
        QVERIFY(largestStep <= 3);
        // Above the shape the offset leaves less shadow than below it.
        QVERIFY(qAlpha(image.pixel(middleX, reach - 4)) < qAlpha(image.pixel(middleX, reach + 60 + 4)));
    }

    void clearColourDrawsNothing()
    {
        BlurredShadow shadow;
        shadow.setBlur(4);
        shadow.setColor(Qt::transparent);
        const QImage image = paintShadow(shadow);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
};

QTEST_MAIN(TestBlurredShadow)
#include "tst_blurredshadow.moc"
