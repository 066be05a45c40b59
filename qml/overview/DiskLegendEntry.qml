import QtQuick
import Tidwick

// One entry of the disk usage legend: a round swatch drawn like its slice
// (or, for the free space, an outlined track circle), the label and the size.
Row {
    id: entry

    property string label
    property string sizeText
    // A slice's kind and colour (AppState.diskSlices), or "free".
    property string kind
    property string colorName

    spacing: 6

    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8

        SliceFill {
            objectName: "swatch"
            anchors.fill: parent
            visible: entry.kind !== "free"
            kind: entry.kind
            colorName: entry.colorName
            cornerRadius: 4
        }

        Rectangle {
            anchors.fill: parent
            visible: entry.kind === "free"
            radius: width / 2
            antialiasing: true
            color: Color.progressTrack
            border.width: 1
            border.color: Color.separator
        }
    }

    Text {
        objectName: "label"
        anchors.verticalCenter: parent.verticalCenter
        text: entry.label
        textFormat: Text.PlainText
        font: Fonts.system(12)
        color: Color.textPrimary
    }

    Text {
        objectName: "size"
        anchors.verticalCenter: parent.verticalCenter
        text: entry.sizeText
        textFormat: Text.PlainText
        font: Fonts.digits(12)
        color: Color.textSecondary
    }
}
