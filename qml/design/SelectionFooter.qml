import QtQuick
import QtQuick.Layouts
import Tidwick

// The bar at the bottom of a list screen: the selected size over the count,
// a hairline, a note, and the caller's actions (the children) at the right end.
Rectangle {
    id: footer

    property string size
    // Already counted and worded by the caller ("3 items"); " selected" follows.
    property string count
    property string note
    property bool showsDivider: false
    default property alias actions: actionRow.data

    implicitHeight: 62
    implicitWidth: layout.implicitWidth + 48
    color: Color.windowBackground

    Rectangle {
        objectName: "divider"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 0.5
        visible: footer.showsDivider
        color: Color.separator
    }

    RowLayout {
        id: layout

        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 14

        Column {
            Layout.alignment: Qt.AlignVCenter

            Text {
                objectName: "size"
                text: footer.size
                textFormat: Text.PlainText
                font: Fonts.digits(17, Font.Bold)
                color: Color.textPrimary
            }

            Text {
                objectName: "count"
                text: footer.count + " selected"
                textFormat: Text.PlainText
                font: Fonts.system(11.5)
                color: Color.textSecondary
            }
        }

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 0.5
            implicitHeight: 28
            color: Color.separator
        }

        Text {
            objectName: "note"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: footer.note
            textFormat: Text.PlainText
            // A narrow window gives the note a second line before cutting it.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Fonts.system(12)
            color: Color.textSecondary
        }

        Row {
            id: actionRow

            Layout.alignment: Qt.AlignVCenter
            spacing: 8
        }
    }
}
