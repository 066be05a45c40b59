import QtQuick
import Tidwick

// An indeterminate spinner: three quarters of a ring turning while shown.
// `size` 12 is the mini size, 16 the small one.
Item {
    id: spinner

    property real size: 16
    property color color: Color.textSecondary

    implicitWidth: size
    implicitHeight: size

    Accessible.role: Accessible.Indicator
    Accessible.name: "Working"

    Canvas {
        id: ring

        anchors.fill: parent
        onPaint: {
            const context = getContext("2d")
            const line = Math.max(1.5, spinner.size / 8)
            context.reset()
            context.lineWidth = line
            context.lineCap = "round"
            context.strokeStyle = spinner.color
            context.beginPath()
            context.arc(width / 2, height / 2, (Math.min(width, height) - line) / 2, 0, 1.5 * Math.PI)
            context.stroke()
        }

        Connections {
            target: spinner

            function onColorChanged() {
                ring.requestPaint()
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
