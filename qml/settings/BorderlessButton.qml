import QtQuick
import QtQuick.Templates as T
import Tidwick

// A button drawn as its label alone: an optional symbol before the title,
// dimmed while pressed. Space or Return presses it once the keyboard is on it;
// Up and Down emit `stepped` so a list of rows can move the keyboard along.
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

    signal stepped(int step)

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    // Return works the focused button, not the window's default button.
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }
    Keys.onUpPressed: control.stepped(-1)
    Keys.onDownPressed: control.stepped(1)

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

    FocusRing {
        target: control
        controlRadius: 4
    }
}
