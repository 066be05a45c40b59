import QtQuick
import Tidwick

// An application's icon in a `size`-point square, drawn a fifth larger so
// that it overhangs the square by a tenth on every side, unclipped. The
// picture arrives from the icon cache off the main thread.
Item {
    id: tile

    // The application's bundle path.
    property string path
    property real size: 54

    implicitWidth: size
    implicitHeight: size

    Image {
        objectName: "iconImage"
        anchors.centerIn: parent
        width: tile.size * 1.2
        height: width
        sourceSize.width: Math.ceil(width)
        sourceSize.height: Math.ceil(height)
        source: tile.path ? AppIcons.source(tile.path) : ""
        asynchronous: true
        fillMode: Image.Stretch
        smooth: true
        mipmap: true
    }
}
