import QtQuick
import Tidwick

// The sweep review's one button: the trash symbol and "Move to Trash" or
// "Delete" on the accent capsule, or a spinner in their place while a
// sweep runs.
PushButton {
    id: button

    property bool busy: false

    prominent: true
    large: true
    text: AppState.sweepActionTitle

    contentItem: Face {
        busy: button.busy
        title: button.text
        font: button.font
    }

    component Face: Item {
        id: face

        property bool busy
        property string title
        property font font

        implicitWidth: busy ? spinner.implicitWidth + 60 : label.implicitWidth
        implicitHeight: Math.max(spinner.implicitHeight, label.implicitHeight)

        Row {
            id: label

            anchors.centerIn: parent
            visible: !face.busy
            spacing: 6

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: "trash"
                pointSize: 12
                color: Color.onAccent
            }

            Text {
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                text: face.title
                textFormat: Text.PlainText
                font: face.font
                color: Color.onAccent
            }
        }

        SweepSpinner {
            id: spinner

            objectName: "spinner"
            anchors.centerIn: parent
            visible: face.busy
            color: Color.onAccent
        }
    }
}
