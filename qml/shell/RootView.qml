import QtQuick
import Tidwick

// The main window's content: the logo and the name until the sidebar and its
// screens arrive.
Item {
    implicitWidth: 980
    implicitHeight: 640

    Column {
        anchors.centerIn: parent
        spacing: 12

        AppLogo {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 112
            width: 112
            height: 112
            detailed: true
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tidwick"
            textFormat: Text.PlainText
            font: Fonts.system(26, Font.Bold)
            color: Color.textPrimary
        }
    }
}
