import QtQuick
import Tidwick

// The footer's bordered "Quick Look" button with its eye.
PushButton {
    id: control

    readonly property color ink: enabled ? Color.textPrimary : Color.textTertiary

    large: true
    text: "Quick Look"

    contentItem: Row {
        spacing: 6

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            name: "eye"
            pointSize: 13
            color: control.ink
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.ink
        }
    }
}
