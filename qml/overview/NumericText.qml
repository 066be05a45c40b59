import QtQuick
import Tidwick

// A figure whose changes roll in: the old text rises and fades while the new
// one rises into its place, in the screens' spring.
Item {
    id: figure

    property string text
    property font font
    property color color: Color.textPrimary

    property string previous
    property bool ready: false

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    clip: true

    onTextChanged: {
        if (!ready)
            return
        outgoing.text = previous
        previous = text
        roll.restart()
    }
    Component.onCompleted: {
        previous = text
        ready = true
    }

    Text {
        id: outgoing

        opacity: 0
        textFormat: Text.PlainText
        font: figure.font
        color: figure.color
    }

    Text {
        id: current

        text: figure.text
        textFormat: Text.PlainText
        font: figure.font
        color: figure.color
    }

    ParallelAnimation {
        id: roll

        readonly property real rise: figure.height * 0.6

        NumberAnimation { target: outgoing; property: "y"; from: 0; to: -roll.rise; duration: Motion.smoothDuration; easing: Motion.smoothEasing }
        NumberAnimation { target: outgoing; property: "opacity"; from: 1; to: 0; duration: Motion.smoothDuration; easing: Motion.smoothEasing }
        NumberAnimation { target: current; property: "y"; from: roll.rise; to: 0; duration: Motion.smoothDuration; easing: Motion.smoothEasing }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: Motion.smoothDuration; easing: Motion.smoothEasing }
    }
}
