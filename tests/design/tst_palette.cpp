/*
 * Qt Test cases for the colour palette and the appearance switch. They check the static colour
 * table read through paletteColors, paletteColor and chartColor, and the parsing of a forced light
 * or dark setting and of the desktop portal's colour-scheme answer. They also check the
 * ColorScheme object, which exposes every colour as a property. Qt Test runs the slots in the
 * order declared, and the last two cases share the Appearance::instance() singleton. The final
 * case forces light before creating its spies, so they record only the calls it makes.
 */
#include "design/Appearance.h"
#include "design/ColorScheme.h"
#include "design/Palette.h"

#include <QDBusVariant>
#include <QMetaProperty>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;

class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    // Each entry must carry valid light and dark colours, and the set drops repeated names; a set
    // of 31 that equals the list length means 31 entries with no name used twice.
    void everyColourHasAUniqueNameAndBothValues()
    {
        QSet<QString> names;
        for (const PaletteColor &entry : paletteColors()) {
            QVERIFY2(entry.light.isValid() && entry.dark.isValid(), entry.name);
            names.insert(QString::fromLatin1(entry.name));
        }
        QCOMPARE(names.size(), 31);
        QCOMPARE(qsizetype(paletteColors().size()), names.size());
        // An unknown name gives an invalid QColor, not a fallback colour.
        QVERIFY(!paletteColor(u"noSuchColour", false).isValid());
    }

    // Light and dark values may differ in translucency as well as hue, checked as whole alpha
    // steps of 255.
    void translucentValuesDifferByAppearance()
    {
        QCOMPARE(paletteColor(u"reviewBackground", false).alphaF(), 1.0f);
        // Dark reviewBackground is 14 % opaque: qRound(0.14 * 255) = qRound(35.7) = 36.
        QCOMPARE(paletteColor(u"reviewBackground", true).alpha(), qRound(0.14 * 255));
        QCOMPARE(paletteColor(u"segmentSelection", false), QColor(Qt::white));
        QCOMPARE(paletteColor(u"segmentSelection", true).alpha(), qRound(0.16 * 255));
        // Dark segmentSelection keeps white's RGB and only lowers alpha, to qRound(40.8) = 41.
        QCOMPARE(paletteColor(u"segmentSelection", true).rgb(), QColor(Qt::white).rgb());
        // A grey with alpha has equal components.
        const QColor separator = paletteColor(u"separator", false);
        // Masking off the alpha byte leaves the RGB part, so zero means black; the light separator
        // is black at qRound(19.125) = 19 alpha.
        QCOMPARE(separator.rgb() & 0xffffff, 0u);
        QCOMPARE(separator.alpha(), qRound(0.075 * 255));
    }

    // The chartAccent entry and chart position 0 both equal the accent in each appearance.
    void accentAndFirstChartColourAreTheSame()
    {
        for (const bool dark : {false, true}) {
            QCOMPARE(paletteColor(u"chartAccent", dark), paletteColor(u"accent", dark));
            QCOMPARE(chartColor(0, dark), paletteColor(u"accent", dark));
        }
        QCOMPARE(paletteColor(u"accent", false), QColor(202, 53, 0));
        QCOMPARE(paletteColor(u"accent", true), QColor(255, 110, 50));
    }

    // Positions map modulo six onto the chart colours, and negative positions wrap backwards
    // instead of failing, so -1 gives the sixth colour.
    void chartPositionsWrapAroundSixColours_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "chartAccent";
        QTest::newRow("1") << 1 << "chartSlate";
        QTest::newRow("2") << 2 << "chartGreen";
        QTest::newRow("3") << 3 << "chartPeach";
        QTest::newRow("4") << 4 << "chartGrey";
        QTest::newRow("5") << 5 << "chartSilver";
        QTest::newRow("6 starts again") << 6 << "chartAccent";
        QTest::newRow("7") << 7 << "chartSlate";
        QTest::newRow("-1 counts back") << -1 << "chartSilver";
    }

    void chartPositionsWrapAroundSixColours()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        for (const bool dark : {false, true})
            QCOMPARE(chartColor(position, dark), paletteColor(name, dark));
    }

    void forcedAppearance_data()
    {
        QTest::addColumn<QString>("setting");
        // The optional result is encoded as an int so one column can hold "no value" as -1.
        QTest::addColumn<int>("expected"); // -1 none, 0 light, 1 dark
        QTest::newRow("dark") << "dark" << 1;
        QTest::newRow("light") << "light" << 0;
        // Case is ignored, and so are surrounding blanks, including a trailing newline.
        QTest::newRow("any case and blanks") << " Dark\n" << 1;
        QTest::newRow("empty follows the desktop") << "" << -1;
        QTest::newRow("unknown follows the desktop") << "sepia" << -1;
    }

    void forcedAppearance()
    {
        QFETCH(QString, setting);
        QFETCH(int, expected);
        const std::optional<bool> forced = tidwick::forcedAppearance(setting);
        QCOMPARE(forced.has_value() ? int(*forced) : -1, expected);
    }

    // The portal's value is an unsigned integer where only 1 means dark. It may come wrapped in
    // one or two QDBusVariant layers, which must be unwrapped. A string, even "1", or an empty
    // variant counts as not dark.
    void colourSchemeFromThePortal_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1 prefers dark") << QVariant::fromValue(1u) << true;
        QTest::newRow("2 prefers light") << QVariant::fromValue(2u) << false;
        QTest::newRow("0 no preference") << QVariant::fromValue(0u) << false;
        QTest::newRow("wrapped once") << QVariant::fromValue(QDBusVariant(1u)) << true;
        QTest::newRow("wrapped twice, as older portals answer")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u)))) << true;
        QTest::newRow("a string is not understood") << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("nothing") << QVariant() << false;
    }

    void colourSchemeFromThePortal()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, dark);
        QCOMPARE(colorSchemeIsDark(value), dark);
    }

    // Drives the singleton to dark and then light. Each palette entry must exist as a Qt property
    // under its exact name and read back the matching side of the table. chartPalette must hold
    // six colours, with chartSlate at position 1.
    void schemeHasAPropertyForEveryColourAndFollowsTheAppearance()
    {
        Appearance *appearance = Appearance::instance();
        ColorScheme scheme;
        QSignalSpy changed(&scheme, &ColorScheme::changed);
        const QMetaObject *meta = scheme.metaObject();
        for (const bool dark : {true, false}) {
            appearance->setForced(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            QCOMPARE(scheme.dark(), dark);
            for (const PaletteColor &entry : paletteColors()) {
                const int index = meta->indexOfProperty(entry.name);
                QVERIFY2(index >= 0, entry.name);
                QCOMPARE(meta->property(index).read(&scheme).value<QColor>(), dark ? entry.dark : entry.light);
            }
            QCOMPARE(scheme.chartPalette().size(), 6);
            QCOMPARE(scheme.chartPalette().at(1).value<QColor>(), paletteColor(u"chartSlate", dark));
        }
        // The spy records one changed signal per switch, two for the whole loop.
        QCOMPARE(changed.count(), 2);
    }

    // A setting that normalises to the current one (" LIGHT" after "light") emits neither signal.
    // forced() reports the normalised lowercase form.
    void forcingTheSameAppearanceAgainChangesNothing()
    {
        Appearance *appearance = Appearance::instance();
        appearance->setForced(QStringLiteral("light"));
        QSignalSpy darkChanged(appearance, &Appearance::darkChanged);
        QSignalSpy forcedChanged(appearance, &Appearance::forcedChanged);
        appearance->setForced(QStringLiteral(" LIGHT"));
        QCOMPARE(darkChanged.count(), 0);
        QCOMPARE(forcedChanged.count(), 0);
        QCOMPARE(appearance->forced(), QStringLiteral("light"));
        // Anything else hands the choice back to the desktop.
        appearance->setForced(QStringLiteral("sepia"));
        // An unrecognised setting clears forced() to an empty string.
        QCOMPARE(appearance->forced(), QString());
    }
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
