import QtQuick
import QtQuick.Templates as T
import Tidwick

// A button that reads as a link: accent text, underlined while hovered.
T.AbstractButton {
    id: control

    property real pointSize: 12
    property int weight: Font.Normal

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.Link
    Accessible.name: text

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: Fonts.system(control.pointSize, control.weight)
        color: control.enabled ? Color.accent : Color.textTertiary
        opacity: control.down ? 0.7 : 1
    }

    Rectangle {
        objectName: "underline"
        y: control.contentItem.baselineOffset + 1.5
        width: control.contentItem.width
        height: 1
        visible: control.hovered || control.visualFocus
        color: control.enabled ? Color.accent : Color.textTertiary
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
