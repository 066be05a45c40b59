import QtQuick
import Tidwick

// An Icon at 17 points in `tint`, centred on a 30-point rounded tile.
Rectangle {
    id: tile

    property string icon
    property color tint: Color.accent
    property color background: Color.accentWash

    implicitWidth: 30
    implicitHeight: 30
    radius: 9
    antialiasing: true
    color: background

    Icon {
        anchors.centerIn: parent
        name: tile.icon
        size: 17
        color: tile.tint
    }
}
