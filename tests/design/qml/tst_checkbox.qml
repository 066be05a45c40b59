import QtQuick
import QtTest
import Tidwick

TestCase {
    id: test

    name: "CheckBox"
    width: 100
    height: 100
    visible: true
    when: windowShown

    Component {
        id: boxComponent
        CheckBox {}
    }

    SignalSpy {
        id: actionSpy
        signalName: "action"
    }

    function faceOf(box) {
        const mark = findChild(box, "checkmark")
        const bar = findChild(box, "mixedBar")
        return { mark: mark.visible, bar: bar.visible, barSize: Qt.size(bar.width, bar.height),
                 markColor: mark.color, markWeight: mark.weight }
    }

    function test_faces_data() {
        return [
            { tag: "on", state: CheckState.on, mark: true, bar: false, fill: Color.accent },
            { tag: "off", state: CheckState.off, mark: false, bar: false, fill: Color.cardBackground },
            { tag: "mixed", state: CheckState.mixed, mark: false, bar: true, fill: Color.accent }
        ]
    }

    function test_faces(data) {
        const box = createTemporaryObject(boxComponent, test, { checkState: data.state })
        compare(box.width, 16)
        compare(box.height, 16)
        const face = faceOf(box)
        compare(face.mark, data.mark)
        compare(face.bar, data.bar)
        compare(face.barSize, Qt.size(8, 2))
        compare(face.markColor, Color.onAccent)
        compare(face.markWeight, Font.Black)

        const image = grabImage(box)
        // The fill shows in the middle of an edge, away from the mark.
        verify(Qt.colorEqual(image.pixel(8, 1), data.fill),
               "fill " + image.pixel(8, 1) + " expected " + data.fill)
        // Only the off face has the border, at its very edge.
        const edge = image.pixel(0, 8)
        if (data.state === CheckState.off)
            verify(!Qt.colorEqual(edge, Color.cardBackground), "border missing")
        else
            verify(Qt.colorEqual(edge, Color.accent), "unexpected border " + edge)
    }

    function test_clickCallsActionWithoutChangingState() {
        const box = createTemporaryObject(boxComponent, test, { checkState: CheckState.off })
        actionSpy.clear()
        actionSpy.target = box
        mouseClick(box, 2, 2)
        compare(actionSpy.count, 1)
        compare(box.checkState, CheckState.off)
    }
}
