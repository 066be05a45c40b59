import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The start of a text file in the preview, as plain monospaced text that
// scrolls, with a note when the file goes on.
Flickable {
    id: view

    property string text
    property string note

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column

        x: 16
        y: 16
        width: view.width - 32
        spacing: 12

        Text {
            objectName: "previewText"
            width: parent.width
            text: view.text
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            font: Fonts.monospaced(11)
            color: Color.textPrimary
        }

        Text {
            objectName: "previewNote"
            width: parent.width
            visible: view.note !== ""
            text: view.note
            textFormat: Text.PlainText
            font: Fonts.system(11.5)
            color: Color.textTertiary
        }
    }
}
