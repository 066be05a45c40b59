import QtQuick
import Tidwick

// A permission's "granted" line: a filled check and `text` in the granted
// colour. It comes in and goes out with a fade and a move from the leading
// edge, on the permission spring.
Item {
    id: label

    property string text
    property bool shown: false
    property real presence: shown ? 1 : 0

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    visible: presence > 0
    opacity: presence

    Behavior on presence {
        NumberAnimation {
            duration: Motion.permissionDuration
            easing: Motion.permissionEasing
        }
    }

    Row {
        id: row

        spacing: 5
        transform: Translate {
            x: -(label.x + row.width) * (1 - label.presence)
        }

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            name: "checkmark.circle.fill"
            pointSize: 13
            weight: Font.Medium
            color: Color.safeForeground
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: label.text
            textFormat: Text.PlainText
            font: Fonts.system(13, Font.Medium)
            color: Color.safeForeground
        }
    }
}
