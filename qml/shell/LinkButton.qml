import QtQuick
import QtQuick.Templates as T
import Tidwick

// A button that reads as a link: accent text, underlined while hovered.
// Space or Return follows it.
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
    Accessible.focusable: true

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    // Return works the focused control, not the window's default button.
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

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
        visible: control.hovered || ring.shown
        color: control.enabled ? Color.accent : Color.textTertiary
    }

    FocusRing {
        id: ring

        target: control
        controlRadius: 3
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
