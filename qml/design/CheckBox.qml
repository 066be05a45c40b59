import QtQuick
import Tidwick

// A 16-point three-state check box. A click emits `action`; the box never
// changes its own state: the caller recomputes `checkState` from its selection.
Item {
    id: box

    property int checkState: CheckState.off

    signal action

    implicitWidth: 16
    implicitHeight: 16

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checkState === CheckState.on
    Accessible.onPressAction: box.action()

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
}
