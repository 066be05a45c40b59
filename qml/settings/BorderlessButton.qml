import QtQuick
import QtQuick.Templates as T
import Tidwick

// A button drawn as its label alone: an optional symbol before the title,
// dimmed while pressed.
T.AbstractButton {
    id: control

    property string symbol
    property color tint: Color.textSecondary
    property real pointSize: 12
    property int weight: Font.Normal

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Row {
        spacing: 4
        opacity: !control.enabled ? 0.45 : control.down ? 0.6 : 1

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.symbol !== ""
            name: control.symbol
            size: control.pointSize + 2
            weight: control.weight
            color: control.tint
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: Fonts.system(control.pointSize, control.weight)
            color: control.tint
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 4
        visible: control.visualFocus
        color: "transparent"
        border.width: 2
        border.color: Color.accentWash
    }
}
