#pragma once

#include <QEasingCurve>
#include <QObject>

namespace tidwick {

// A spring that starts at rest and pulls towards its target: `response` is the
// period of the undamped oscillation in seconds, `dampingFraction` 1 for no
// overshoot and less than 1 for a little. Gives the fraction of the way covered
// after `seconds` (above 1 while overshooting).
qreal springProgress(qreal seconds, qreal response, qreal dampingFraction);

// How long the spring takes until it stays within 0.1 % of its target.
qreal springSettlingTime(qreal response, qreal dampingFraction);

// The animations of the design as easing curves with durations, for QML's
// NumberAnimation and ColorAnimation (the QML singleton `Motion`).
class Motion : public QObject
{
    Q_OBJECT
    // The segmented control's selection: response 0.15 s, damping fraction 0.85.
    Q_PROPERTY(QEasingCurve snappyEasing READ snappyEasing CONSTANT)
    Q_PROPERTY(int snappyDuration READ snappyDuration CONSTANT)
    // State changes of the screens: response 0.5 s, damping fraction 1.
    Q_PROPERTY(QEasingCurve smoothEasing READ smoothEasing CONSTANT)
    Q_PROPERTY(int smoothDuration READ smoothDuration CONSTANT)
    // Permission changes: response 0.5 s, damping fraction 0.85.
    Q_PROPERTY(QEasingCurve permissionEasing READ permissionEasing CONSTANT)
    Q_PROPERTY(int permissionDuration READ permissionDuration CONSTANT)
    // A sweep row opening or closing: response 0.2 s, damping fraction 0.85.
    Q_PROPERTY(QEasingCurve expandEasing READ expandEasing CONSTANT)
    Q_PROPERTY(int expandDuration READ expandDuration CONSTANT)
public:
    using QObject::QObject;

    static QEasingCurve snappyEasing();
    static int snappyDuration();
    static QEasingCurve smoothEasing();
    static int smoothDuration();
    static QEasingCurve permissionEasing();
    static int permissionDuration();
    static QEasingCurve expandEasing();
    static int expandDuration();
};

} // namespace tidwick
