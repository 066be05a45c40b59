/*
 * Evaluates a spring in closed form and turns each of four fixed springs into a Qt easing curve
 * and a matching duration. springSettlingTime finds when the spring's decay envelope falls to
 * 0.001 of the distance. Each duration is that time in milliseconds, and each curve maps animation
 * progress 0–1 onto that same span of seconds, so the spring is settled as the animation ends.
 */
#include "design/Spring.h"

#include <cmath>
#include <numbers>

namespace tidwick {
namespace {

constexpr qreal settledWithin = 0.001;

// The largest distance from the target from `seconds` on.
qreal envelope(qreal seconds, qreal response, qreal dampingFraction)
{
    // The undamped angular frequency: a 0.5 s response gives 2π / 0.5 ≈ 12.57 rad/s.
    const qreal omega = 2 * std::numbers::pi / response;
    const qreal decay = dampingFraction * omega;
    // Any damping of 1 or more takes the critical formula. There is no oscillation, so the
    // envelope is exactly the distance still to go.
    if (dampingFraction >= 1)
        return std::exp(-omega * seconds) * (1 + omega * seconds);
    const qreal damped = omega * std::sqrt(1 - dampingFraction * dampingFraction);
    // Underdamped, the cos and sin terms combine to an amplitude of hypot(1, decay / damped),
    // shrinking with the exponential, which bounds |1 − springProgress| from this time on.
    return std::exp(-decay * seconds) * std::hypot(1.0, decay / damped);
}

constexpr qreal snappyResponse = 0.15;
constexpr qreal snappyDamping = 0.85;
constexpr qreal smoothResponse = 0.5;
constexpr qreal smoothDamping = 1.0;
constexpr qreal permissionResponse = 0.5;
constexpr qreal permissionDamping = 0.85;
constexpr qreal expandResponse = 0.2;
constexpr qreal expandDamping = 0.85;

// QEasingCurve takes plain function pointers, so each spring gets its own.
qreal snappyCurve(qreal progress)
{
    // The settling time is computed once, on the first call.
    static const qreal duration = springSettlingTime(snappyResponse, snappyDamping);
    // Progress 1 is pinned to exactly 1, so the animation ends on its target and not up to 0.001
    // away.
    return progress >= 1 ? 1 : springProgress(progress * duration, snappyResponse, snappyDamping);
}

qreal smoothCurve(qreal progress)
{
    static const qreal duration = springSettlingTime(smoothResponse, smoothDamping);
    return progress >= 1 ? 1 : springProgress(progress * duration, smoothResponse, smoothDamping);
}

qreal permissionCurve(qreal progress)
{
    static const qreal duration = springSettlingTime(permissionResponse, permissionDamping);
    return progress >= 1 ? 1 : springProgress(progress * duration, permissionResponse, permissionDamping);
}

qreal expandCurve(qreal progress)
{
    static const qreal duration = springSettlingTime(expandResponse, expandDamping);
    return progress >= 1 ? 1 : springProgress(progress * duration, expandResponse, expandDamping);
}

QEasingCurve customCurve(QEasingCurve::EasingFunction function)
{
    QEasingCurve curve;
    curve.setCustomType(function);
    return curve;
}

} // namespace

qreal springProgress(qreal seconds, qreal response, qreal dampingFraction)
{
    // Zero or negative times give 0, because the spring starts at rest at its origin.
    if (seconds <= 0)
        return 0;
    const qreal omega = 2 * std::numbers::pi / response;
    if (dampingFraction >= 1)
        return 1 - std::exp(-omega * seconds) * (1 + omega * seconds);
    const qreal decay = dampingFraction * omega;
    const qreal damped = omega * std::sqrt(1 - dampingFraction * dampingFraction);
    // Underdamped: the decaying cosine plus its sine term starts at zero velocity and overshoots
    // past 1.
    return 1 - std::exp(-decay * seconds) *
                   (std::cos(damped * seconds) + decay / damped * std::sin(damped * seconds));
}

qreal springSettlingTime(qreal response, qreal dampingFraction)
{
    // The envelope falls monotonically after its start; bisect for the crossing.
    qreal low = 0;
    // The bracket starts at one response and doubles until its top is settled, so the crossing
    // lies between low and high.
    qreal high = response;
    while (envelope(high, response, dampingFraction) > settledWithin)
        high *= 2;
    // 50 halvings narrow the bracket to 2^-50 of its starting width.
    for (int i = 0; i < 50; ++i) {
        const qreal middle = (low + high) / 2;
        (envelope(middle, response, dampingFraction) > settledWithin ? low : high) = middle;
    }
    // Returning high keeps the answer on the settled side of the crossing.
    return high;
}

QEasingCurve Motion::snappyEasing()
{
    return customCurve(&snappyCurve);
}

int Motion::snappyDuration()
{
    // Seconds to whole milliseconds, rounded; the bisection runs again on every call.
    return int(std::lround(springSettlingTime(snappyResponse, snappyDamping) * 1000));
}

QEasingCurve Motion::smoothEasing()
{
    return customCurve(&smoothCurve);
}

int Motion::smoothDuration()
{
    return int(std::lround(springSettlingTime(smoothResponse, smoothDamping) * 1000));
}

QEasingCurve Motion::permissionEasing()
{
    return customCurve(&permissionCurve);
}

int Motion::permissionDuration()
{
    return int(std::lround(springSettlingTime(permissionResponse, permissionDamping) * 1000));
}

QEasingCurve Motion::expandEasing()
{
    return customCurve(&expandCurve);
}

int Motion::expandDuration()
{
    return int(std::lround(springSettlingTime(expandResponse, expandDamping) * 1000));
}

} // namespace tidwick
