import QtQuick
import Tidwick

// An indeterminate progress bar: a short accent stretch travelling along a
// rounded track while `running`.
Item {
    id: track

    property bool running: true

    implicitHeight: 4
    clip: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: Color.progressTrack
    }

    Rectangle {
        id: runner

        width: track.width * 0.3
        height: track.height
        radius: height / 2
        antialiasing: true
        color: Color.accent

        NumberAnimation on x {
            from: -runner.width
            to: track.width
            duration: 1100
            loops: Animation.Infinite
            running: track.running && track.visible && track.width > 0
        }
    }
}
