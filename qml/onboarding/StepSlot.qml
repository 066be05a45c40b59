import QtQuick
import Tidwick

// One step's place in the onboarding. Its view, whose `active` is set while
// the step is the current one, is built while the step shows or moves; it
// moves with the page spring when the step changes, sliding to or from the
// container's edges with a fade (with `slidesIn` or `slidesOut` false, a
// fade alone). A step shown at launch simply shows. A step coming on
// screen takes the keyboard.
Item {
    id: slot

    property int step
    property Component view
    property bool slidesIn: true
    property bool slidesOut: true

    readonly property bool current: Onboarding.stepPlace(step, AppState.onboardingStep) === 0
    // -1 passed (leading side), 0 shown, 1 still to come (trailing side).
    property real place: Onboarding.stepPlace(step, AppState.onboardingStep)
    readonly property real slide: place < 0 ? (slidesOut ? place : 0) : (slidesIn ? place : 0)
    readonly property Item item: loader.item as Item

    // The keyboard moves on with the step, so no key reaches a step that is
    // leaving; Tab then starts at the new step's first control.
    function takeKeyboard() {
        if (slot.current && slot.item)
            slot.item.forceActiveFocus()
    }

    onCurrentChanged: {
        if (current)
            handoff.restart()
    }

    // After the bindings of the change have settled and the view is built.
    Timer {
        id: handoff

        interval: 0
        onTriggered: slot.takeKeyboard()
    }

    Behavior on place {
        NumberAnimation {
            duration: Motion.smoothDuration
            easing: Motion.smoothEasing
        }
    }

    Loader {
        id: loader

        anchors.fill: parent
        active: slot.current || Math.abs(slot.place) < 1
        sourceComponent: slot.view
        opacity: 1 - Math.min(1, Math.abs(slot.place))
        transform: Translate {
            x: slot.slide * slot.width
        }
    }

    // A step moving away looks as it did but takes no more clicks.
    MouseArea {
        anchors.fill: parent
        visible: !slot.current && loader.active
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }

    // Only the step on screen takes Return.
    Binding {
        target: slot.item
        property: "active"
        value: slot.current
        when: slot.item !== null
    }
}
