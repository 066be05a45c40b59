import QtQuick
import QtQuick.Layouts
import Tidwick

// After a scan that found nothing: the spotless illustration, a few words
// and "Scan Again".
Card {
    objectName: "spotlessCard"
    radius: 14

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 10

        SpotlessIllustration {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 150
            implicitHeight: 150
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            text: "Spotless."
            textFormat: Text.PlainText
            font: Fonts.tracked(26, Font.Bold, -0.5)
            color: Color.textPrimary
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Nothing to sweep right now."
            textFormat: Text.PlainText
            font: Fonts.system(15)
            color: Color.textSecondary
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.maximumWidth: 360
            text: "Tidwick found nothing worth removing. You can scan again any time."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Fonts.system(12.5)
            color: Color.textTertiary
        }

        PushButton {
            objectName: "scanAgain"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            text: "Scan Again"
            onClicked: AppState.startScan(true)
        }
    }
}
