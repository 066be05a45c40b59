import QtQuick
import QtQuick.Templates as T
import Tidwick

// A capsule push button: bordered, or `prominent` (filled with the accent).
// `large` is the large control size. A default button (`isDefault`) also
// answers Return and Enter anywhere in its window while it is enabled, unless
// another control holding the keyboard, its ring showing, takes them; the
// keyboard lands on it when the card it is on comes in place of the one that
// held it. Space, or Return while its ring shows, presses the focused button.
T.Button {
    id: control

    property bool prominent: false
    property bool large: false
    property bool isDefault: false

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: large ? 28 : 22
    leftPadding: large ? 16 : 12
    rightPadding: large ? 16 : 12
    topPadding: 0
    bottomPadding: 0
    font: Fonts.system(large ? 13 : 12, Font.Medium)
    focusPolicy: Qt.TabFocus
    FocusKeeper.landing: isDefault

    Accessible.role: Accessible.Button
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
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.prominent ? Color.onAccent : control.enabled ? Color.textPrimary : Color.textTertiary
    }

    background: Item {
        implicitWidth: control.large ? 80 : 64
        implicitHeight: control.implicitHeight
        opacity: control.prominent && !control.enabled ? 0.45 : 1

        SoftShadow {
            anchors.fill: parent
            visible: !control.prominent
            radius: height / 2
            blur: 1
            offsetY: 0.5
            color: Qt.rgba(0, 0, 0, 0.08)
        }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            antialiasing: true
            color: control.prominent ? Color.accent : Color.cardBackground
            border.width: control.prominent ? 0 : 0.5
            border.color: Color.checkBorder
        }

        // Darkens (or in the dark appearance lightens) while pressed.
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            antialiasing: true
            visible: control.down
            color: Color.controlFill
        }

        FocusRing {
            target: control
            controlRadius: height / 2
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: control.isDefault && control.enabled && control.visible
        onActivated: control.clicked()
    }
}
