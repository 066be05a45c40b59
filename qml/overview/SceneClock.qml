import QtQuick
import "SceneMotion.js" as SceneMotion

// The clock of one decorative scene: `t`, in seconds since the reference
// date, moves on about sixty times a second while the scene is on screen.
// It stops while the scene is hidden or its window is hidden or minimized,
// so a Tidwick in the background draws nothing.
Item {
    id: clock

    property real t: SceneMotion.clockSeconds(Date.now())
    readonly property bool running: clock.visible && Window.window !== null
                                    && Window.visibility !== Window.Hidden
                                    && Window.visibility !== Window.Minimized

    Timer {
        interval: 16
        repeat: true
        running: clock.running
        onTriggered: clock.t = SceneMotion.clockSeconds(Date.now())
    }
}
