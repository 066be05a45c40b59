/*
 * Qt Test cases for the spring motion helpers. springProgress gives a spring's progress towards 1
 * at time t for a response and damping ratio, and springSettlingTime gives the time after which
 * progress stays within 0.001 of 1. Motion supplies the easing curves and durations that are
 * checked last.
 */
#include "design/Spring.h"

#include <QTest>

using namespace tidwick;

class TestSpring : public QObject
{
    Q_OBJECT
private slots:
    void startsAtRestAndSettles_data()
    {
        QTest::addColumn<qreal>("response");
        QTest::addColumn<qreal>("damping");
        QTest::newRow("segmented control 0.15 / 0.85") << 0.15 << 0.85;
        QTest::newRow("state changes 0.5 / 1") << 0.5 << 1.0;
        QTest::newRow("permission changes 0.5 / 0.85") << 0.5 << 0.85;
    }

    void startsAtRestAndSettles()
    {
        QFETCH(qreal, response);
        QFETCH(qreal, damping);
        QCOMPARE(springProgress(0, response, damping), 0.0);
        // Progress is exactly 0 at t = 0 and still below 0.01 at t = 0.001, so the motion starts
        // without a jump.
        QVERIFY(springProgress(0.001, response, damping) < 0.01); // starts at rest: no jump
        const qreal settled = springSettlingTime(response, damping);
        // Settling must come before four times the response. From then on, sampled every 0.001 for
        // two more units, progress stays within 1 ± 0.001, with 1e-12 of float slack.
        QVERIFY(settled > 0 && settled < 4 * response);
        for (qreal t = settled; t < settled + 2; t += 0.001)
            QVERIFY2(std::abs(1 - springProgress(t, response, damping)) <= 0.001 + 1e-12,
                     qPrintable(QString::number(t)));
    }

    // Damping 1 is critical: progress approaches 1 from below and never passes it.
    void criticalDampingNeverOvershoots()
    {
        for (qreal t = 0; t < 2; t += 0.001)
            QVERIFY(springProgress(t, 0.5, 1.0) <= 1.0);
    }

    // Damping 0.85 overshoots, but by less than 1 %.
    void lightDampingOvershootsALittle()
    {
        qreal highest = 0;
        for (qreal t = 0; t < 1; t += 0.0005)
            highest = std::max(highest, springProgress(t, 0.15, 0.85));
        QVERIFY(highest > 1.0);
        QVERIFY(highest < 1.01);
    }

    // Each curve maps 0 to 0 and 1 to 1 and is already past 0.9 halfway through; the snappy
    // duration must also be shorter than the smooth one.
    void easingCurvesRunFromStartToEnd()
    {
        for (const QEasingCurve &curve :
             {Motion::snappyEasing(), Motion::smoothEasing(), Motion::permissionEasing()}) {
            QCOMPARE(curve.valueForProgress(0), 0.0);
            QCOMPARE(curve.valueForProgress(1), 1.0);
            QVERIFY(curve.valueForProgress(0.5) > 0.9);
        }
        QVERIFY(Motion::snappyDuration() < Motion::smoothDuration());
    }
};

QTEST_GUILESS_MAIN(TestSpring)
#include "tst_spring.moc"
