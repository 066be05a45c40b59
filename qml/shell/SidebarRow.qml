import QtQuick
import Tidwick

// One sidebar entry: the item's symbol and title on the selection fill when
// it is the shown page, on the hover fill while the pointer is over it. The
// whole row is the click target.
Item {
    id: row

    property string title
    property string symbol
    property bool isOn: false

    signal action

    implicitWidth: label.implicitWidth + 20
    implicitHeight: Math.max(28, label.implicitHeight)

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: row.action()

    Rectangle {
        anchors.fill: parent
        radius: 7
        antialiasing: true
        color: row.isOn ? Color.selectionFill : hover.hovered ? Color.hoverFill : "transparent"
    }

    Row {
        id: label

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: row.symbol
            size: 16
            color: row.isOn ? Color.accent : Color.textSecondary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width - 20 - 16 - label.spacing - 4)
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(13, row.isOn ? Font.DemiBold : Font.Normal)
            color: Color.textPrimary
        }
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: row.action()
    }
}
