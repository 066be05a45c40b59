import QtQuick
import Tidwick

// A file's extension in capitals on a small rounded tile of its kind's
// colour; a file without an extension gets the tile alone.
Rectangle {
    id: badge

    property string ext
    // Scales the whole badge; the preview draws it large as the file’s icon.
    property real unit: 1

    implicitWidth: 22 * unit
    implicitHeight: 26 * unit
    radius: 4 * unit
    antialiasing: true

    // Too wide, the extension shrinks to 60% at most, then is cut at the edges.
    clip: label.implicitWidth * label.scale > width - 2 * unit

    Text {
        id: label

        objectName: "extension"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 3 * badge.unit
        scale: Math.max(0.6, Math.min(1, (badge.width - 2 * badge.unit) / Math.max(1, implicitWidth)))
        transformOrigin: Item.Bottom
        text: badge.ext
        textFormat: Text.PlainText
        font: Fonts.system(6.5 * badge.unit, Font.Bold)
        color: "white"
    }
}
