import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// A plain button that is only the "arrow.clockwise" symbol in the tertiary
// ink, with a tooltip: a screen's "look again".
Item {
    id: button

    property string tip

    signal clicked

    implicitWidth: 14
    implicitHeight: 14

    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: button.clicked()

    Icon {
        anchors.fill: parent
        name: "arrow.clockwise"
        size: 13
        weight: Font.Medium
        color: Color.textTertiary
        opacity: area.pressed ? 0.6 : 1
    }

    MouseArea {
        id: area

        anchors.fill: parent
        anchors.margins: -3
        hoverEnabled: true
        onClicked: button.clicked()
    }

    ToolTip.visible: area.containsMouse
    ToolTip.delay: 600
    ToolTip.text: tip
}
