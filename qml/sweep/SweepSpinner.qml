pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// An indeterminate progress indicator at the small control size: eight
// spokes fading round a circle, turning while it is shown.
Item {
    id: spinner

    property color color: Color.textSecondary

    implicitWidth: 16
    implicitHeight: 16

    Item {
        id: wheel

        anchors.fill: parent

        Repeater {
            model: 8

            Rectangle {
                id: spoke

                required property int index

                x: (wheel.width - width) / 2
                y: 0
                width: Math.max(1.5, wheel.width / 9)
                height: wheel.height * 0.28
                radius: width / 2
                antialiasing: true
                color: spinner.color
                opacity: 1 - spoke.index / 9
                transform: Rotation {
                    origin.x: spoke.width / 2
                    origin.y: wheel.height / 2
                    angle: -spoke.index * 45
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
