import QtQuick
import QtQuick.Templates as T
import Tidwick

// A 16-point three-state check box. A click, Space or Return emits `action`;
// the box never changes its own state: the caller recomputes `checkState`
// from its selection. Tab reaches it; the caller names it for screen readers
// (`Accessible.name: "Select " + title`).
T.Control {
    id: box

    property int checkState: CheckState.off

    signal action

    implicitWidth: 16
    implicitHeight: 16
    padding: 0
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checkState === CheckState.on
    Accessible.checkStateMixed: checkState === CheckState.mixed
    Accessible.focusable: true
    Accessible.onPressAction: box.action()
    Accessible.onToggleAction: box.action()

    Keys.onSpacePressed: event => {
        if (!event.isAutoRepeat)
            box.action()
    }
    Keys.onReturnPressed: box.action()
    Keys.onEnterPressed: box.action()
    // Return goes to the focused box, not to the window's default button.
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    Rectangle {
        anchors.fill: parent
        radius: 5
        antialiasing: true
        color: box.checkState === CheckState.off ? Color.cardBackground : Color.accent
        border.width: box.checkState === CheckState.off ? 1 : 0
        border.color: Color.checkBorder
    }

    Symbol {
        objectName: "checkmark"
        anchors.fill: parent
        visible: box.checkState === CheckState.on
        name: "checkmark"
        pointSize: 9
        weight: Font.Black
        color: Color.onAccent
    }

    Rectangle {
        objectName: "mixedBar"
        anchors.centerIn: parent
        width: 8
        height: 2
        radius: 1
        visible: box.checkState === CheckState.mixed
        color: Color.onAccent
    }

    MouseArea {
        anchors.fill: parent
        onClicked: box.action()
    }

    FocusRing {
        target: box
        controlRadius: 5
    }
}
