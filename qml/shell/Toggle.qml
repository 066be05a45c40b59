import QtQuick
import QtQuick.Templates as T
import Tidwick

// A form row: a title at the leading edge and a switch at the trailing edge.
// The switch shows `checked`, which the caller binds to its state; a click
// emits `activated` with the value asked for and the caller writes it
// (`onActivated: value => Updater.checksAutomatically = value`), so the
// binding stays. Space or Return works it as a click does.
T.Switch {
    id: control

    signal activated(bool value)

    checkable: false
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    spacing: 12
    padding: 0
    rightPadding: indicator.width + spacing
    font: Fonts.system(13)
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight, implicitIndicatorHeight)

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onToggleAction: control.clicked()

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    // Return works the focused control, not the window's default button.
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    onClicked: control.activated(!control.checked)

    indicator: Item {
        x: control.width - width
        y: (control.height - height) / 2
        implicitWidth: 32
        implicitHeight: 18
        opacity: control.enabled ? 1 : 0.45

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            antialiasing: true
            color: control.checked ? Color.accent : Color.checkBorder

            Behavior on color {
                ColorAnimation {
                    duration: Motion.snappyDuration
                    easing: Motion.snappyEasing
                }
            }
        }

        Rectangle {
            objectName: "knob"
            x: control.checked ? parent.width - width - 2 : 2
            y: 2
            width: parent.height - 4
            height: width
            radius: width / 2
            antialiasing: true
            color: Color.dark ? Color.textPrimary : Color.cardBackground

            Behavior on x {
                NumberAnimation {
                    duration: Motion.snappyDuration
                    easing: Motion.snappyEasing
                }
            }

            SoftShadow {
                anchors.fill: parent
                z: -1
                radius: parent.radius
                blur: 1
                offsetY: 0.5
                color: Qt.rgba(0, 0, 0, 0.25)
            }
        }

        FocusRing {
            target: control
            controlRadius: height / 2
        }
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? Color.textPrimary : Color.textTertiary
    }
}
