import QtQuick
import QtQuick.Layouts
import Tidwick

// After a sweep that freed space: a check, how much was freed and where it
// went, a way to the Trash and "Done", with confetti bursting behind.
Card {
    id: card

    objectName: "successCard"
    radius: 14

    Item {
        anchors.fill: parent
        implicitWidth: column.implicitWidth + 64
        implicitHeight: column.implicitHeight + 64

        Confetti {
            objectName: "confetti"
            anchors.fill: parent
            period: 3.2
        }

        ColumnLayout {
            id: column

            anchors.fill: parent
            anchors.margins: 32
            spacing: 10

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 72
                Layout.preferredHeight: 72
                Layout.bottomMargin: 8
                radius: 36
                antialiasing: true
                color: Color.accentWash

                Symbol {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    name: "checkmark"
                    pointSize: 30
                    weight: Font.Bold
                    color: Color.accent
                }
            }

            Text {
                objectName: "freedText"
                Layout.fillWidth: true
                text: AppState.freedText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.tracked(30, Font.Bold, -0.6)
                color: Color.textPrimary
            }

            Text {
                objectName: "destinationNote"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                text: AppState.sweepDestinationNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.system(14)
                color: Color.textSecondary
            }

            // Items that could not be removed, when some could not.
            Text {
                objectName: "sweepProblem"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                visible: text !== ""
                text: AppState.sweepProblem
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.system(12.5)
                color: Color.reviewForeground
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 14
                spacing: 10

                PushButton {
                    objectName: "openTrash"
                    visible: AppState.sweptSomeToTrash
                    text: "Open Trash"
                    large: true
                    onClicked: AppState.openTrash()
                }

                PushButton {
                    objectName: "done"
                    text: "Done"
                    prominent: true
                    large: true
                    isDefault: true
                    onClicked: AppState.refreshScanPhase()
                }
            }

            // Nothing on the desktop could open the Trash: where it is.
            Text {
                objectName: "openProblem"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                visible: text !== ""
                text: AppState.openProblem
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.system(12.5)
                color: Color.reviewForeground
            }
        }
    }
}
