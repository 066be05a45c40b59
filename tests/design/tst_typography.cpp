#include "design/Typography.h"

#include <QFontInfo>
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
        QTest::newRow("just under display") << int(FontDesign::standard) << 19.5 << "Inter";
        QTest::newRow("display from 20") << int(FontDesign::standard) << 20.0 << "Inter Display";
        QTest::newRow("monospaced at any size") << int(FontDesign::monospaced) << 28.0 << "JetBrains Mono";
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
        QCOMPARE(QFontInfo(designFont(13, weight)).weight(), weight);
    }

    void smallMonospacedIsElevenPointFixedPitch()
    {
        const QFont font = Typography::smallMonospaced();
        const QFontInfo info(font);
        QVERIFY(info.fixedPitch());
        QCOMPARE(info.pixelSize(), 11);
        QCOMPARE(info.weight(), int(QFont::Normal));
    }
};

QTEST_MAIN(TestTypography)
#include "tst_typography.moc"
