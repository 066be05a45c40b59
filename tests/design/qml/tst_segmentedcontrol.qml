import QtQuick
import QtTest
import Tidwick

TestCase {
    id: test

    name: "SegmentedControl"
    width: 400
    height: 80
    visible: true
    when: windowShown

    Component {
        id: controlComponent
        SegmentedControl {}
    }

    SignalSpy {
        id: activatedSpy
        signalName: "activated"
    }

    function selectedSegments(control, count) {
        const selected = []
        for (let i = 0; i < count; ++i) {
            if (findChild(control, "segment" + i).selected)
                selected.push(i)
        }
        return selected
    }

    function make(selection, options) {
        const control = createTemporaryObject(controlComponent, test, { selection: selection, options: options })
        activatedSpy.clear()
        activatedSpy.target = control
        return control
    }

    readonly property var presets: [{ label: "Safe items", value: 0 }, { label: "All", value: 1 },
                                    { label: "None", value: 2 }]

    function test_marksTheOptionEqualToTheSelection() {
        const control = make(1, presets)
        compare(selectedSegments(control, 3), [1])
        control.selection = 2
        compare(selectedSegments(control, 3), [2])
    }

    function test_noMatchMarksNothing() {
        compare(selectedSegments(make(7, presets), 3), [])
        compare(selectedSegments(make(undefined, presets), 3), [])
    }

    function test_equalValuesAreBothMarked() {
        const control = make("a", [{ label: "First", value: "a" }, { label: "Second", value: "b" },
                                   { label: "Again", value: "a" }])
        compare(selectedSegments(control, 3), [0, 2])
    }

    function test_clickWritesTheValueEvenWhenSelected() {
        const control = make(1, presets)
        const selected = findChild(control, "segment1")
        mouseClick(selected)
        compare(activatedSpy.count, 1)
        compare(activatedSpy.signalArguments[0][0], 1)
        mouseClick(selected)
        compare(activatedSpy.count, 2)
        mouseClick(findChild(control, "segment2"))
        compare(activatedSpy.signalArguments[2][0], 2)
        // The control leaves the writing to the caller's binding.
        compare(control.selection, 1)
    }

    function test_segmentsAreTwentyPointsHighOnAPaddedTrack() {
        const control = make(0, presets)
        const first = findChild(control, "segment0")
        compare(first.height, 20)
        compare(control.height, 24)
        const last = findChild(control, "segment2")
        const end = last.mapToItem(control, last.width, 0)
        compare(control.width, end.x + 2)
    }
}
