import QtQuick
import QtQuick.Layouts
import Tidwick

// A miniature of the Full Disk Access list: Tidwick's switch is on exactly
// when access is `granted`, with a pointer resting on it. A change of
// `granted` slides the switch and the pointer with the permission spring.
MockFrame {
    id: mock

    property bool granted: false
    // 0 not granted, 1 granted; the spring carries it between the two.
    property real progress: granted ? 1 : 0

    readonly property color tileColor: Qt.rgba(52 / 255, 120 / 255, 246 / 255, 1)
    readonly property color terminalColor: Qt.rgba(44 / 255, 44 / 255, 46 / 255, 1)
    readonly property color helperColor: Qt.rgba(142 / 255, 142 / 255, 147 / 255, 1)

    panelRadius: 14

    Behavior on progress {
        NumberAnimation {
            duration: Motion.permissionDuration
            easing: Motion.permissionEasing
        }
    }

    Column {
        width: 310

        Item {
            width: parent.width
            height: header.implicitHeight + 14 + 10

            RowLayout {
                id: header

                x: 16
                y: 14
                width: parent.width - 32
                spacing: 10

                Rectangle {
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    radius: 7
                    antialiasing: true
                    color: mock.tileColor

                    Symbol {
                        anchors.fill: parent
                        name: "hand.raised.fill"
                        pointSize: 13
                        color: "white"
                    }
                }

                Column {
                    Layout.fillWidth: true

                    Text {
                        text: "Full Disk Access"
                        textFormat: Text.PlainText
                        font: Fonts.system(13, Font.DemiBold)
                        color: Color.textPrimary
                    }

                    Text {
                        text: "Privacy & Security"
                        textFormat: Text.PlainText
                        font: Fonts.system(11)
                        color: Color.textTertiary
                    }
                }
            }
        }

        ListDivider {}

        SettingsRow {
            objectName: "terminalRow"
            width: parent.width
            name: "Terminal"
            isOn: false

            Rectangle {
                anchors.fill: parent
                radius: 6
                antialiasing: true
                color: mock.terminalColor
            }
        }

        ListDivider {}

        SettingsRow {
            id: appRow

            objectName: "appRow"
            width: parent.width
            name: "Tidwick"
            emphasised: true
            isOn: mock.granted
            switchPosition: mock.progress
            color: Color.accentWash

            AppLogo {
                anchors.fill: parent
                size: 22
                detailed: false
            }

            overlay: PointerArrow {
                objectName: "pointer"
                x: appRow.width - width + (-22 + 16 * mock.progress)
                y: 18
            }
        }

        ListDivider {}

        SettingsRow {
            objectName: "helperRow"
            width: parent.width
            name: "Backup Helper"
            isOn: true

            Rectangle {
                anchors.fill: parent
                radius: 6
                antialiasing: true
                color: mock.helperColor
            }
        }
    }
}
