import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// One item of the application's menus: the title, and its shortcut as the
// platform writes it at the trailing end; the accent fill while highlighted.
MenuItem {
    id: control

    readonly property string shortcutText: action ? Format.shortcutText(action.shortcut) : ""
    readonly property color ink: !enabled ? Color.textTertiary : highlighted ? Color.onAccent : Color.textPrimary

    implicitHeight: 24
    leftPadding: 14
    rightPadding: 14
    topPadding: 0
    bottomPadding: 0
    font: Fonts.system(13)
    indicator: null
    arrow: null

    contentItem: RowLayout {
        spacing: control.shortcutText !== "" ? 36 : 0

        Text {
            Layout.fillWidth: true
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.ink
        }

        Text {
            text: control.shortcutText
            textFormat: Text.PlainText
            font: control.font
            color: control.ink
            opacity: control.highlighted ? 0.85 : 0.6
        }
    }

    background: Rectangle {
        x: 5
        width: control.width - 10
        radius: 4
        color: control.highlighted && control.enabled ? Color.accent : "transparent"
    }
}
