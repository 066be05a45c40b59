import QtQuick
import QtQuick.Layouts
import Tidwick

// A sample of the ready-to-sweep notification: faint and a little smaller
// until notifications are `allowed`, full strength once they are. A change
// of `allowed` moves it with the permission spring.
MockFrame {
    id: mock

    property bool allowed: false
    // 0 not allowed, 1 allowed; the spring carries it between the two.
    property real progress: allowed ? 1 : 0

    panelRadius: 16
    panelOpacity: 0.55 + 0.45 * progress
    panelScale: 0.97 + 0.03 * progress

    Behavior on progress {
        NumberAnimation {
            duration: Motion.permissionDuration
            easing: Motion.permissionEasing
        }
    }

    RowLayout {
        objectName: "sample"
        x: 14
        y: 14
        width: 310 - 28
        height: implicitHeight + 14
        spacing: 10

        AppLogo {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            size: 32
            detailed: false
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 2

            RowLayout {
                Layout.fillWidth: true

                Text {
                    text: "Tidwick"
                    textFormat: Text.PlainText
                    font: Fonts.system(13, Font.DemiBold)
                    color: Color.textPrimary
                }

                Item {
                    Layout.fillWidth: true
                }

                Text {
                    text: "now"
                    textFormat: Text.PlainText
                    font: Fonts.system(11)
                    color: Color.textTertiary
                }
            }

            Text {
                objectName: "message"
                Layout.fillWidth: true
                text: "6.2 GB is ready to sweep. Take a look when you have a minute."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.system(12.5)
                color: Color.textSecondary
            }
        }
    }
}
