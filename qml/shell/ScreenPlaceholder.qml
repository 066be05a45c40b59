import QtQuick
import Tidwick

// A screen that is still to come: its title in the middle of the detail
// column, and whatever the screen already offers below it.
Item {
    id: placeholder

    property string title
    default property alias content: extras.data

    implicitWidth: 680
    implicitHeight: column.implicitHeight

    Column {
        id: column

        anchors.centerIn: parent
        spacing: 18

        Text {
            objectName: "screenTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.title
            textFormat: Text.PlainText
            font: Fonts.system(22, Font.Bold)
            color: Color.textPrimary
        }

        Column {
            id: extras

            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
        }
    }
}
