import QtQuick
import Tidwick

// One section of a grouped form: the header (a title, and a description
// when given), then a card holding the rows (FormRow children) one under
// the other, a hairline between neighbours.
Column {
    id: section

    property string title
    // A line beneath the title, in the form's secondary style.
    property string description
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

    Text {
        objectName: "description"
        width: section.width
        leftPadding: 4
        rightPadding: 4
        topPadding: -4
        visible: section.description !== ""
        text: section.description
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fonts.system(12)
        color: Color.textSecondary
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
