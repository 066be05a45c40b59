pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// A spinning progress indicator: eight spokes fading round a circle,
// turning while it is visible. `size` is its diameter (10 for the mini
// control size, 16 for the small one).
Item {
    id: spinner

    property real size: 10
    property color color: Color.textSecondary

    implicitWidth: size
    implicitHeight: size

    Accessible.role: Accessible.Animation
    Accessible.name: "Measuring"

    Item {
        id: spokes

        anchors.fill: parent

        Repeater {
            model: 8

            Rectangle {
                id: spoke

                required property int index

                x: (spinner.width - width) / 2
                width: Math.max(1, spinner.size * 0.14)
                height: spinner.size * 0.3
                radius: width / 2
                antialiasing: true
                color: spinner.color
                opacity: 1 - spoke.index * 0.1
                transform: Rotation {
                    origin.x: spoke.width / 2
                    origin.y: spinner.height / 2
                    angle: -45 * spoke.index
                }
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
