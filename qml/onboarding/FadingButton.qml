import QtQuick
import Tidwick

// A bordered, large button of a step's button row that fades in and out
// with `shown` on the permission spring. Fading out, it keeps the title it
// had and takes no clicks.
PushButton {
    id: control

    property bool shown: true
    property string title
    property real presence: shown ? 1 : 0

    large: true
    opacity: presence
    visible: presence > 0
    enabled: shown

    Binding on text {
        value: control.title
        when: control.shown
        restoreMode: Binding.RestoreNone
    }

    Behavior on presence {
        NumberAnimation {
            duration: Motion.permissionDuration
            easing: Motion.permissionEasing
        }
    }
}
