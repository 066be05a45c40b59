pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// An indeterminate spinner: spokes of fading ink turning while `running`.
// `size` 16 is the small control size, 10 the mini one.
Item {
    id: spinner

    property real size: 16
    property bool running: visible
    property color color: Color.textSecondary
    property string label: "In progress"

    implicitWidth: size
    implicitHeight: size

    Accessible.role: Accessible.Animation
    Accessible.name: label

    Item {
        id: wheel

        anchors.fill: parent

        Repeater {
            model: 8

            Rectangle {
                id: spoke

                required property int index

                x: (spinner.size - width) / 2
                width: Math.max(1.5, spinner.size * 0.13)
                height: spinner.size * 0.3
                radius: width / 2
                antialiasing: true
                color: spinner.color
                opacity: 1 - spoke.index * 0.11
                transform: Rotation {
                    origin.x: spoke.width / 2
                    origin.y: spinner.size / 2
                    angle: -spoke.index * 45
                }
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.running
        }
    }
}
