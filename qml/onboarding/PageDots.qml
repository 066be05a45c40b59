import QtQuick
import Tidwick

// The step indicator: `count` dots, the one at `current` in the accent.
Row {
    id: dots

    property int current: 0
    property int count: 3
    // For each dot, whether it is the current one.
    readonly property var marks: Array.from({length: count}, (_, index) => index === current)

    spacing: 6

    Repeater {
        model: dots.marks

        Rectangle {
            required property int index
            required property bool modelData

            objectName: "dot" + index
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            antialiasing: true
            color: modelData ? Color.accent : Color.controlFill
        }
    }
}
