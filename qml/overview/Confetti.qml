pragma ComponentBehavior: Bound

import QtQuick
import Tidwick
import "SceneMotion.js" as SceneMotion

// The success card's burst: 18 particles flying out from the upper third of
// the area, over and over, each a little behind the one before. A function of
// its clock; it takes no clicks.
Item {
    id: confetti

    property real period: 3.2
    readonly property real t: clock.t
    readonly property alias clock: clock

    SceneClock {
        id: clock
    }

    Repeater {
        model: SceneMotion.confettiCount

        Rectangle {
            id: particle

            required property int index
            readonly property var look: SceneMotion.confetti(index, confetti.t, confetti.period,
                                                             confetti.width, confetti.height)

            x: look.centerX - look.half
            y: look.centerY - look.half
            width: 2 * look.half
            height: 2 * look.half
            radius: look.radius
            antialiasing: true
            scale: look.scale
            opacity: look.opacity
            color: [Color.accent, Color.chartPeach, Color.chartSlate, Color.warmForeground][index % 4]
        }
    }
}
