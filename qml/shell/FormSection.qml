import QtQuick
import Tidwick

// One section of a grouped form: the header, then a card holding the rows
// (FormRow children) one under the other, a hairline between neighbours.
Column {
    id: section

    property string title
    default property alias rows: rowColumn.data

    spacing: 7

    Text {
        objectName: "header"
        leftPadding: 4
        visible: section.title !== ""
        text: section.title
        textFormat: Text.PlainText
        font: Fonts.system(13, Font.DemiBold)
        color: Color.textPrimary
    }

    Card {
        width: section.width
        radius: 10

        Column {
            id: rowColumn

            anchors.fill: parent
        }
    }
}
