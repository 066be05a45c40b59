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

    Text {
        objectName: "extension"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 1 * badge.unit
        anchors.rightMargin: 1 * badge.unit
        anchors.bottomMargin: 3 * badge.unit
        height: font.pointSize * 1.4
        text: badge.ext
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        font: Fonts.system(6.5 * badge.unit, Font.Bold)
        fontSizeMode: Text.HorizontalFit
        clip: true
        minimumPointSize: 6.5 * badge.unit * 0.6
        color: "white"
    }
}
