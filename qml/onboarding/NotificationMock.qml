import QtQuick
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

    // Laid out by hand: the message's wrapped height must reach the panel.
    Item {
        objectName: "sample"
        width: 310
        height: Math.max(logo.height, text.height) + 28

        AppLogo {
            id: logo

            x: 14
            y: 14
            width: 32
            height: 32
            size: 32
            detailed: false
        }

        Column {
            id: text

            x: logo.x + logo.width + 10
            y: 14
            width: parent.width - 14 - x
            spacing: 2

            Item {
                width: parent.width
                height: Math.max(app.implicitHeight, time.implicitHeight)

                Text {
                    id: app

                    anchors.verticalCenter: parent.verticalCenter
                    text: "Tidwick"
                    textFormat: Text.PlainText
                    font: Fonts.system(13, Font.DemiBold)
                    color: Color.textPrimary
                }

                Text {
                    id: time

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "now"
                    textFormat: Text.PlainText
                    font: Fonts.system(11)
                    color: Color.textTertiary
                }
            }

            Text {
                objectName: "message"
                width: parent.width
                text: "6.2 GB is ready to sweep. Take a look when you have a minute."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.system(12.5)
                color: Color.textSecondary
            }
        }
    }
}
