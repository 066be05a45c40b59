import QtQuick
import QtQuick.Layouts
import Tidwick

// One row of the drawn permission list: an icon (the children) in a
// 22-point frame, a name, and a MiniSwitch at the trailing end. `overlay`
// items are drawn over the row, in its coordinates.
Rectangle {
    id: row

    property string name
    property bool emphasised: false
    property bool isOn: false
    property real switchPosition: isOn ? 1 : 0
    default property alias icon: iconFrame.data
    property alias overlay: overlayLayer.data
    readonly property Item switchItem: toggle

    implicitWidth: layout.implicitWidth + 32
    implicitHeight: layout.implicitHeight + 20
    color: "transparent"

    RowLayout {
        id: layout

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        Item {
            id: iconFrame

            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
        }

        Text {
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(13, row.emphasised ? Font.DemiBold : Font.Normal)
            color: row.emphasised ? Color.textPrimary : Color.textSecondary
        }

        MiniSwitch {
            id: toggle

            isOn: row.isOn
            position: row.switchPosition
        }
    }

    Item {
        id: overlayLayer

        anchors.fill: parent
    }
}
