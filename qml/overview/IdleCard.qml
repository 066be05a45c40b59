import QtQuick
import QtQuick.Layouts
import Tidwick

// Before any scan: the illustration, an invitation and the button that
// starts a scan, centred in the card.
Card {
    id: card

    objectName: "idleCard"
    radius: 14

    Item {
        anchors.fill: parent
        anchors.margins: 32
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        RowLayout {
            id: row

            anchors.centerIn: parent
            width: Math.min(parent.width, implicitWidth)
            spacing: 48

            IdleIllustration {
                implicitWidth: 200
                implicitHeight: 200
                Layout.alignment: Qt.AlignVCenter
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.maximumWidth: 340
                Layout.alignment: Qt.AlignVCenter
                spacing: 10

                Text {
                    Layout.fillWidth: true
                    text: "Ready for a tidy-up?"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.tracked(24, Font.Bold, -0.5)
                    color: Color.textPrimary
                }

                ParagraphText {
                    Layout.fillWidth: true
                    text: "Tidwick looks for caches, leftovers and forgotten files, then explains each one. Nothing is removed until you say so."
                    lineGap: 3
                    font: Fonts.system(14)
                    color: Color.textSecondary
                }

                SweepButton {
                    objectName: "sweepButton"
                    Layout.topMargin: 10
                    onClicked: AppState.startScan(true)
                }

                Text {
                    text: "Usually takes under a minute."
                    textFormat: Text.PlainText
                    font: Fonts.system(12)
                    color: Color.textTertiary
                }
            }
        }
    }
}
