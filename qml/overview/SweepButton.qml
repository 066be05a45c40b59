import QtQuick
import QtQuick.Templates as T
import Tidwick

// The idle card's call to scan: "Sweep" beside the sweep mark, on a large
// accent capsule with a glow of the accent below it. Answers Return, and
// the keyboard lands on it when the idle card comes.
T.Button {
    id: control

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 28
    rightPadding: 28
    topPadding: 4
    bottomPadding: 4
    text: "Sweep"
    font: Fonts.system(16, Font.DemiBold)
    focusPolicy: Qt.TabFocus
    FocusKeeper.landing: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    // Return works the focused control, not the window's default button.
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    contentItem: Row {
        spacing: 6

        SweepGlyph {
            anchors.verticalCenter: parent.verticalCenter
            size: 20
            width: 20
            height: 20
            lineWidth: 2
            color: Color.onAccent
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: Color.onAccent
        }
    }

    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: height / 2
            blur: 9
            offsetY: 6
            color: Qt.rgba(Color.accent.r, Color.accent.g, Color.accent.b, 0.28)
        }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            antialiasing: true
            color: Color.accent
        }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            antialiasing: true
            visible: control.down
            color: Qt.rgba(0, 0, 0, 0.12)
        }

        FocusRing {
            target: control
            controlRadius: height / 2
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: control.enabled && control.visible
        onActivated: control.clicked()
    }
}
