import QtQuick
import Tidwick

// The fill of space not measured yet: silver, pulsing slowly between two
// strengths while it is on screen.
Rectangle {
    id: fill

    readonly property bool pulsing: pulse.running

    color: Color.chartSilver
    opacity: 0.8

    SequentialAnimation {
        id: pulse

        running: fill.visible && fill.Window.window !== null
                 && fill.Window.visibility !== Window.Hidden
                 && fill.Window.visibility !== Window.Minimized
        loops: Animation.Infinite

        NumberAnimation { target: fill; property: "opacity"; from: 0.8; to: 0.35; duration: 900; easing.type: Easing.InOutQuad }
        NumberAnimation { target: fill; property: "opacity"; from: 0.35; to: 0.8; duration: 900; easing.type: Easing.InOutQuad }
    }
}
