import QtQuick
import QtQuick.Layouts
import Tidwick

// Beside the category cards: what a scan never picks for the user.
Rectangle {
    objectName: "leftAloneCard"
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32
    radius: 14
    antialiasing: true
    color: Color.warmBackground

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        Symbol {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            name: "checkmark.shield"
            pointSize: 18
            color: Color.warmForeground
        }

        Text {
            Layout.fillWidth: true
            text: "What Tidwick leaves alone"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(13, Font.DemiBold)
            color: Color.warmForeground
        }

        ParagraphText {
            Layout.fillWidth: true
            text: "Your documents, photos, music and mail are never pre-selected. They only appear in Large Files, and only you can pick them."
            lineGap: 2
            font: Fonts.system(12)
            color: Color.textSecondary
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
