pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tidwick

// Options side by side on a track; every option whose value equals
// `selection` is marked. A click emits `activated` with the option's value,
// also when it is already selected; the caller writes it into its state
// (`onActivated: value => state.preset = value`), which keeps the binding.
// By keyboard each option is a Tab stop; Left and Right move between the
// options and Space or Return chooses one, as a click does. The caller names
// the group for screen readers (`Accessible.name: "Preset"`).
Rectangle {
    id: control

    property var selection
    // A list of { label, value }.
    property var options: []

    signal activated(var value)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    radius: 7
    antialiasing: true
    color: Color.controlFill

    Accessible.role: Accessible.Grouping

    // Hands the keyboard to the option `step` places from `from`, if any.
    function moveFocus(from: int, step: int) {
        const next = segments.itemAt(from + step)
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
    }

    Row {
        id: row

        x: 2
        y: 2

        Repeater {
            id: segments

            model: control.options

            T.AbstractButton {
                id: segment

                required property var modelData
                required property int index
                readonly property bool selected: modelData.value === control.selection

                objectName: "segment" + index
                implicitWidth: label.implicitWidth + 18
                implicitHeight: 20
                padding: 0
                focusPolicy: Qt.TabFocus
                text: segment.modelData.label

                Accessible.role: Accessible.RadioButton
                Accessible.name: segment.text
                Accessible.checkable: true
                Accessible.checked: segment.selected
                Accessible.selected: segment.selected

                onClicked: control.activated(segment.modelData.value)
                Keys.onReturnPressed: segment.clicked()
                Keys.onEnterPressed: segment.clicked()
                Keys.onShortcutOverride: event => {
                    event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                }
                Keys.onLeftPressed: control.moveFocus(segment.index, -1)
                Keys.onRightPressed: control.moveFocus(segment.index, 1)

                FocusRing {
                    target: segment
                    controlRadius: 5
                }

                Item {
                    anchors.fill: parent
                    opacity: segment.selected ? 1 : 0
                    visible: opacity > 0

                    Behavior on opacity {
                        NumberAnimation {
                            duration: Motion.snappyDuration
                            easing: Motion.snappyEasing
                        }
                    }

                    SoftShadow {
                        anchors.fill: parent
                        radius: 5
                        blur: 1
                        offsetY: 0.5
                        color: Qt.rgba(0, 0, 0, 0.12)
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: 5
                        antialiasing: true
                        color: Color.segmentSelection
                    }
                }

                Text {
                    id: label

                    anchors.centerIn: parent
                    text: segment.modelData.label
                    textFormat: Text.PlainText
                    font: Fonts.system(11.5, segment.selected ? Font.Medium : Font.Normal)
                    color: segment.selected ? Color.textPrimary : Color.textSecondary

                    Behavior on color {
                        ColorAnimation {
                            duration: Motion.snappyDuration
                            easing: Motion.snappyEasing
                        }
                    }
                }
            }
        }
    }
}
