import QtQuick
import Tidwick

// Where the keyboard is: a ring in the accent colour just outside the control
// it is a child of, with a hairline gap so it reads on an accent fill too.
// The control binds `shown` to its `visualFocus`: the ring shows while the
// control holds focus that the keyboard gave it (Tab, Shift+Tab, an arrow key
// inside a group, a shortcut), never after a pointer click.
Rectangle {
    id: ring

    property bool shown: false
    // The corner radius of the control the ring surrounds.
    property real controlRadius: 0
    // How far the ring's outer edge stands off the control's edge.
    readonly property real gap: 3.5

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -gap
    radius: controlRadius > 0 ? controlRadius + gap : 3
    antialiasing: true
    visible: shown
    color: "transparent"
    border.width: 2.5
    border.color: Color.accent
    z: 100
}
