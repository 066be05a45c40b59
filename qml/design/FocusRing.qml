import QtQuick
import QtQuick.Templates as T
import Tidwick

// Where the keyboard is: a ring in the accent colour just outside the control
// it is a child of, with a hairline gap so it reads on an accent fill too.
// The control names itself as `target`: the ring shows while it holds focus
// the keyboard gave it (Tab, Shift+Tab, an arrow key inside a group, a
// shortcut), and focus that came back to it or was handed on to it while the
// keyboard is in use (a menu closed, the control enabled again, the control
// before it gone); also while it waits, disabled, for the keyboard to come
// back. Never after a pointer click.
Rectangle {
    id: ring

    property T.Control target
    property bool shown: ring.target !== null
                         && KeyboardUse.ringShows(ring.target.activeFocus, ring.target.focusReason,
                                                  ring.target.FocusKeeper.waiting, KeyboardUse.active)
    // The corner radius of the control the ring surrounds.
    property real controlRadius: 0
    // How far the ring's outer edge stands off the control's edge.
    readonly property real gap: 3.5

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -gap
    radius: controlRadius > 0 ? controlRadius + gap : 3
    antialiasing: true
    visible: shown
    color: "transparent"
    border.width: 2.5
    border.color: Color.accent
    z: 100
}
