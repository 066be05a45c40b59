import QtQuick
import Tidwick

// A small drawn on/off switch, 34 x 20 points; not a control. It has no
// animation of its own: a drawing that animates it moves `position` (0
// off, 1 on) itself, and the switch follows.
Item {
    id: control

    property bool isOn: false
    property color onColor: Qt.rgba(52 / 255, 199 / 255, 89 / 255, 1)
    property real position: isOn ? 1 : 0

    implicitWidth: 34
    implicitHeight: 20

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: Color.controlFill
    }

    Rectangle {
        objectName: "onFill"
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: control.onColor
        opacity: control.position
    }

    Item {
        id: knob

        objectName: "knob"
        x: 2 + (control.width - control.height) * control.position
        y: 2
        width: control.height - 4
        height: width

        SoftShadow {
            anchors.fill: parent
            radius: width / 2
            blur: 1
            offsetY: 1
            color: Qt.rgba(0, 0, 0, 0.25)
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            antialiasing: true
            color: "white"
        }
    }
}
