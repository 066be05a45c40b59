import QtQuick
import Tidwick

// A file's extension in capitals on a small rounded tile of its kind's
// colour; a file without an extension gets the tile alone.
Rectangle {
    id: badge

    property string ext
    // Scales the whole badge; the preview draws it large as the file’s icon.
    property real unit: 1

    // Too wide, the extension shrinks to 60% at most, then keeps the letters
    // that fit with "…".
    readonly property var fitted: Design.fittedLabel(ext, label.font, width - 2 * unit, 0.6)

    implicitWidth: 22 * unit
    implicitHeight: 26 * unit
    radius: 4 * unit
    antialiasing: true

    Text {
        id: label

        objectName: "extension"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 3 * badge.unit
        scale: badge.fitted.scale
        transformOrigin: Item.Bottom
        text: badge.fitted.text
        textFormat: Text.PlainText
        font: Fonts.system(6.5 * badge.unit, Font.Bold)
        color: "white"
    }
}
