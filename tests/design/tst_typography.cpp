/*
 * Checks that designFont and Typography resolve to installed fonts of the family, pixel size and
 * weight the design asks for. fontFamily picks a family from a design and a point size, moving to
 * a display family from 20 points, and QFontInfo confirms that the font database really supplies
 * it. Digit fonts must set every figure at one width with no kerning, and must honour a tracking
 * argument.
 */
#include "design/Typography.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

using namespace tidwick;

class TestTypography : public QObject
{
    Q_OBJECT
private slots:
    void familyByDesignAndSize_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<QString>("family");
        QTest::newRow("text") << int(FontDesign::standard) << 13.0 << "Inter";
        // 19.5 points still gets the text family, so the switch happens at 20 points inclusive.
        QTest::newRow("just under display") << int(FontDesign::standard) << 19.5 << "Inter";
        QTest::newRow("display from 20") << int(FontDesign::standard) << 20.0 << "Inter Display";
        // The monospaced design ignores the size.
        QTest::newRow("monospaced at any size") << int(FontDesign::monospaced) << 28.0 << "JetBrains Mono";
        QTest::newRow("figures in text") << int(FontDesign::tabularDigits) << 13.0 << "Tidwick Digits";
        QTest::newRow("figures from 20") << int(FontDesign::tabularDigits) << 48.0 << "Tidwick Digits Display";
    }

    void familyByDesignAndSize()
    {
        QFETCH(int, design);
        QFETCH(qreal, points);
        QFETCH(QString, family);
        QCOMPARE(fontFamily(FontDesign(design), points), family);
        // The family is installed: the font database resolves to it, not a fallback.
        QCOMPARE(QFontInfo(designFont(points, QFont::Normal, FontDesign(design))).family(), family);
    }

    void onePointIsOneLayoutPixel_data()
    {
        QTest::addColumn<qreal>("points");
        QTest::newRow("11") << 11.0;
        QTest::newRow("17") << 17.0;
        QTest::newRow("28") << 28.0;
    }

    void onePointIsOneLayoutPixel()
    {
        QFETCH(qreal, points);
        // One point equals one pixel: 17 pt resolves to a 17 px font.
        QCOMPARE(QFontInfo(designFont(points, QFont::Normal)).pixelSize(), qRound(points));
    }

    void weightsResolveToTheirCuts_data()
    {
        QTest::addColumn<int>("weight");
        QTest::newRow("regular") << int(QFont::Normal);
        QTest::newRow("medium") << int(QFont::Medium);
        QTest::newRow("semibold") << int(QFont::DemiBold);
        QTest::newRow("bold") << int(QFont::Bold);
        QTest::newRow("black") << int(QFont::Black);
    }

    void weightsResolveToTheirCuts()
    {
        QFETCH(int, weight);
        // The resolved weight equals the one requested, so each weight is a real cut of the
        // family.
        QCOMPARE(QFontInfo(designFont(13, weight)).weight(), weight);
    }

    // Every size and weight the screens set figures in, text and display cut.
    void figuresShareOneWidth_data()
    {
        QTest::addColumn<qreal>("points");
        QTest::addColumn<int>("weight");
        // 5 sizes × 4 weights gives 20 rows. 22 and 48 are at or above 20, so they take the
        // display cut.
        for (const qreal points : {11.5, 13.0, 17.0, 22.0, 48.0}) {
            for (const int weight : {int(QFont::Normal), int(QFont::Medium), int(QFont::DemiBold), int(QFont::Bold)})
                QTest::addRow("%g pt, weight %d", points, weight) << points << weight;
        }
    }

    void figuresShareOneWidth()
    {
        QFETCH(qreal, points);
        QFETCH(int, weight);
        const QFont font = Typography().digits(points, weight);
        // Its own cut, not a bolder or lighter one made up from another.
        QCOMPARE(QFontInfo(font).weight(), weight);
        const QFontMetricsF metrics(font);
        // The advance of '0' is the reference, and each of '1' to '9' must equal it exactly.
        const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
        for (char digit = '1'; digit <= '9'; ++digit)
            QVERIFY2(metrics.horizontalAdvance(QLatin1Char(digit)) == zero, QByteArray(1, digit).constData());
        // Nothing kerns a figure either: a size is as wide as any other of
        // as many digits, with its full stop and unit.
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("11.0 GB")),
                 metrics.horizontalAdvance(QStringLiteral("88.8 GB")));
        // Thousands separators and words must not change the width either.
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("1,141 files")),
                 metrics.horizontalAdvance(QStringLiteral("7,404 files")));
    }

    void figuresKeepTheirTracking()
    {
        const Typography fonts;
        const QFont plain = fonts.digits(48, QFont::Bold);
        // The third argument sets the tracking, here −1.4 points.
        const QFont tight = fonts.digits(48, QFont::Bold, -1.4);
        // Tracking is applied to the same family, not by switching to another one.
        QCOMPARE(tight.family(), plain.family());
        // 1.4 points less after each of the four figures.
        const qreal narrowing = QFontMetricsF(plain).horizontalAdvance(QStringLiteral("1024"))
                                - QFontMetricsF(tight).horizontalAdvance(QStringLiteral("1024"));
        // Four figures × 1.4 = 5.6 points narrower, within 0.1.
        QVERIFY2(qAbs(narrowing - 4 * 1.4) < 0.1, qPrintable(QString::number(narrowing)));
    }

    void smallMonospacedIsElevenPointFixedPitch()
    {
        // An 11-point fixed-pitch font at normal weight, built without a Typography instance.
        const QFont font = Typography::smallMonospaced();
        const QFontInfo info(font);
        QVERIFY(info.fixedPitch());
        QCOMPARE(info.pixelSize(), 11);
        QCOMPARE(info.weight(), int(QFont::Normal));
    }
};

QTEST_MAIN(TestTypography)
#include "tst_typography.moc"
