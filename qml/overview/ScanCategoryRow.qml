import QtQuick
import QtQuick.Layouts
import Tidwick

// One category of a running scan: a ring while it is looked at, a check
// once its part has ended, its label and what it found.
RowLayout {
    id: row

    // An entry of AppState.scanRows: { category, label, finished, status }.
    property var facts: ({})
    readonly property bool finished: facts.finished === true

    spacing: 10

    Item {
        Layout.preferredWidth: 16
        Layout.preferredHeight: 16
        Layout.alignment: Qt.AlignVCenter

        Rectangle {
            objectName: "ring"
            anchors.fill: parent
            radius: width / 2
            antialiasing: true
            color: "transparent"
            border.width: 2
            border.color: Color.accent
            opacity: row.finished ? 0 : 1

            Behavior on opacity {
                NumberAnimation { duration: Motion.smoothDuration; easing: Motion.smoothEasing }
            }
        }

        Rectangle {
            objectName: "check"
            anchors.fill: parent
            radius: width / 2
            antialiasing: true
            color: Color.accent
            opacity: row.finished ? 1 : 0

            Behavior on opacity {
                NumberAnimation { duration: Motion.smoothDuration; easing: Motion.smoothEasing }
            }

            Symbol {
                anchors.fill: parent
                name: "checkmark"
                pointSize: 8
                weight: Font.Black
                color: Color.onAccent
            }
        }
    }

    Text {
        objectName: "label"
        text: row.facts.label ?? ""
        textFormat: Text.PlainText
        font: Fonts.system(13)
        color: Color.textPrimary
    }

    Item {
        Layout.fillWidth: true
    }

    Text {
        objectName: "status"
        text: row.facts.status ?? ""
        textFormat: Text.PlainText
        font: Fonts.digits(13)
        color: Color.textSecondary
    }
}
