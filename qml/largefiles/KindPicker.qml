pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tidwick

// A small pop-up button for the kind filter: its label is the chosen
// kind, its menu "All kinds", a divider and the kinds. `kind` is a FileKind
// value, or undefined for every kind; a choice emits `chosen`. Space, Return
// or Down opens the menu from the keyboard, where the arrows and Return choose.
T.AbstractButton {
    id: control

    property var kind
    // { label, value } of each kind, in order.
    property var options: []

    // The menu, for tests.
    readonly property alias menu: menu

    signal chosen(var value)

    readonly property string label: {
        for (const option of options) {
            if (option.value === kind)
                return option.label
        }
        return "All kinds"
    }

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 20
    leftPadding: 8
    rightPadding: 8
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.ComboBox
    Accessible.name: "Kind"
    Accessible.description: label
    Accessible.focusable: true

    onClicked: menu.popup(control, 0, control.height + 2)
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Keys.onDownPressed: control.clicked()
    // Return opens the focused picker, not the window's default button.
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    background: Rectangle {
        radius: 5
        antialiasing: true
        color: control.down ? Color.controlFill : Color.cardBackground
        border.width: 0.5
        border.color: Color.checkBorder

        FocusRing {
            target: control
            controlRadius: 5
        }
    }

    contentItem: Row {
        spacing: 6

        Text {
            objectName: "kindLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: control.label
            textFormat: Text.PlainText
            font: Fonts.system(11.5)
            color: Color.textPrimary
        }

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 9
            height: 9
            rotation: 90
            name: "chevron.right"
            pointSize: 8
            weight: Font.DemiBold
            color: Color.textSecondary
        }
    }

    AppMenu {
        id: menu

        objectName: "kindMenu"

        KindMenuItem {
            text: "All kinds"
            current: control.kind === undefined
            onTriggered: control.chosen(undefined)
        }

        AppMenuSeparator {}

        Repeater {
            model: control.options

            KindMenuItem {
                required property var modelData

                text: modelData.label
                current: control.kind === modelData.value
                onTriggered: control.chosen(modelData.value)
            }
        }
    }

    // A choice of the menu, marked while it is the current one.
    component KindMenuItem: AppMenuItem {
        id: item

        property bool current

        objectName: "kindItem"
        leftPadding: 26
        indicator: Symbol {
            x: 10
            y: (item.height - height) / 2
            width: 10
            height: 10
            visible: item.current
            name: "checkmark"
            pointSize: 9
            weight: Font.Bold
            color: item.highlighted ? Color.onAccent : Color.textPrimary
        }
    }
}
