import QtQuick
import QtQuick.Layouts
import Tidwick

// A form row's switch whose label has a title and, beneath it, lines in the
// form's smaller secondary style (the children). Like Toggle, it shows
// `checked` and emits `activated` with the value asked for; the caller
// writes it.
Item {
    id: control

    property string title
    property bool checked: false
    default property alias details: detailColumn.data

    signal activated(bool value)

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight

    RowLayout {
        id: layout

        anchors.fill: parent
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: control.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.system(13)
                color: Color.textPrimary
            }

            Column {
                id: detailColumn

                Layout.fillWidth: true
                spacing: 2
            }
        }

        Toggle {
            objectName: "switch"
            Layout.alignment: Qt.AlignVCenter
            text: control.title
            checked: control.checked
            contentItem: Item {}
            onActivated: value => control.activated(value)
        }
    }
}
