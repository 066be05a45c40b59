import QtQuick
import Tidwick

// A rounded track as wide as offered, filled in `tint` from the leading edge
// over `fraction` (clamped to 0...1) of its width.
Item {
    id: track

    property real fraction: 0
    property color tint: Color.accent

    readonly property real clampedFraction: isNaN(fraction) ? 0 : Math.min(Math.max(fraction, 0), 1)
    readonly property real fillWidth: width * clampedFraction

    implicitHeight: 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: Color.progressTrack
    }

    Rectangle {
        objectName: "fill"
        width: track.fillWidth
        height: track.height
        radius: height / 2
        antialiasing: true
        visible: width > 0
        color: track.tint
    }
}
