import QtQuick
import QtTest
import Tidwick

// The controls by keyboard alone: Tab and Shift+Tab in reading order, Space
// and Return working each as a click does, the focus ring only for focus the
// keyboard gave (Return only where it shows), and what a screen reader is told.
TestCase {
    id: test

    name: "Keyboard"
    width: 700
    height: 200
    visible: true
    when: windowShown

    readonly property var presets: [{ label: "Safe items", value: 0 }, { label: "All", value: 1 },
                                    { label: "None", value: 2 }]

    Component {
        id: formComponent

        Row {
            property alias push: push
            property alias box: box
            property alias segments: segments
            property alias toggle: toggle
            property alias link: link
            property alias rescan: rescan
            property alias defaultButton: defaultButton

            x: 10
            y: 20
            spacing: 14

            PushButton { id: push; text: "Scan Again" }
            CheckBox { id: box; Accessible.name: "Select caches" }
            SegmentedControl { id: segments; options: test.presets; selection: 0 }
            Toggle { id: toggle; text: "Remind me" }
            LinkButton { id: link; text: "Details" }
            RescanButton { id: rescan; tip: "Look again" }
            PushButton { id: defaultButton; text: "Done"; isDefault: true }
        }
    }

    SignalSpy { id: pushSpy; signalName: "clicked" }
    SignalSpy { id: boxSpy; signalName: "action" }
    SignalSpy { id: segmentSpy; signalName: "activated" }
    SignalSpy { id: toggleSpy; signalName: "activated" }
    SignalSpy { id: linkSpy; signalName: "clicked" }
    SignalSpy { id: rescanSpy; signalName: "clicked" }
    SignalSpy { id: defaultSpy; signalName: "clicked" }

    function makeForm() {
        const form = createTemporaryObject(formComponent, test)
        const spies = [[pushSpy, form.push], [boxSpy, form.box], [segmentSpy, form.segments],
                       [toggleSpy, form.toggle], [linkSpy, form.link], [rescanSpy, form.rescan],
                       [defaultSpy, form.defaultButton]]
        for (const [spy, target] of spies) {
            spy.clear()
            spy.target = target
        }
        return form
    }

    // The stops in reading order, as Tab should meet them.
    function stopsOf(form) {
        return [form.push, form.box, findChild(form.segments, "segment0"),
                findChild(form.segments, "segment1"), findChild(form.segments, "segment2"),
                form.toggle, form.link, form.rescan, form.defaultButton]
    }

    // Within a step of antialiasing.
    function near(a, b) {
        return Math.abs(a.r - b.r) < 0.08 && Math.abs(a.g - b.g) < 0.08 && Math.abs(a.b - b.b) < 0.08
    }

    function focusedIndex(stops) {
        return stops.findIndex(item => item.activeFocus)
    }

    function test_tabAndBacktabFollowReadingOrder() {
        const form = makeForm()
        const stops = stopsOf(form)
        stops[0].forceActiveFocus(Qt.TabFocusReason)
        for (let i = 1; i < stops.length; ++i) {
            keyClick(Qt.Key_Tab)
            compare(focusedIndex(stops), i, "Tab from stop " + (i - 1))
        }
        for (let i = stops.length - 2; i >= 0; --i) {
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            compare(focusedIndex(stops), i, "Shift+Tab back to stop " + i)
        }
    }

    function test_keysWorkTheFocusedControl_data() {
        const rows = []
        const controls = [
            { name: "push", stop: 0, spy: "pushSpy", args: [] },
            { name: "box", stop: 1, spy: "boxSpy", args: [] },
            { name: "segment", stop: 3, spy: "segmentSpy", args: [1] },
            { name: "toggle", stop: 5, spy: "toggleSpy", args: [true] },
            { name: "link", stop: 6, spy: "linkSpy", args: [] },
            { name: "rescan", stop: 7, spy: "rescanSpy", args: [] }
        ]
        for (const control of controls) {
            for (const key of [{ name: "space", code: Qt.Key_Space }, { name: "return", code: Qt.Key_Return },
                               { name: "enter", code: Qt.Key_Enter }])
                rows.push({ tag: control.name + " by " + key.name, stop: control.stop, key: key.code,
                            spy: control.spy, args: control.args })
        }
        return rows
    }

    function test_keysWorkTheFocusedControl(data) {
        const form = makeForm()
        const stops = stopsOf(form)
        stops[0].forceActiveFocus(Qt.TabFocusReason)
        for (let i = 0; i < data.stop; ++i)
            keyClick(Qt.Key_Tab)
        compare(focusedIndex(stops), data.stop)
        keyClick(data.key)
        const spy = { pushSpy: pushSpy, boxSpy: boxSpy, segmentSpy: segmentSpy, toggleSpy: toggleSpy,
                      linkSpy: linkSpy, rescanSpy: rescanSpy }[data.spy]
        compare(spy.count, 1, "one activation")
        compare(Array.from(spy.signalArguments[0]), data.args)
        // Return belongs to the focused control, not to the window's default button.
        compare(defaultSpy.count, 0)
    }

    function test_returnWithoutAFocusedControlPressesTheDefaultButton() {
        const form = makeForm()
        form.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(defaultSpy.count, 1)
        compare(pushSpy.count, 0)
    }

    // A control holding the keyboard without its ring showing (handed it
    // after a click) takes no Return: the default button answers, or nothing.
    function test_returnPassesAControlWhoseRingIsHidden_data() {
        const rows = []
        for (const control of [{ name: "push", stop: 0, spy: "pushSpy" }, { name: "box", stop: 1, spy: "boxSpy" },
                               { name: "segment", stop: 3, spy: "segmentSpy" },
                               { name: "toggle", stop: 5, spy: "toggleSpy" },
                               { name: "link", stop: 6, spy: "linkSpy" },
                               { name: "rescan", stop: 7, spy: "rescanSpy" }]) {
            for (const withDefault of [true, false])
                rows.push({ tag: control.name + (withDefault ? ", the default answers" : ", no default"),
                            stop: control.stop, spy: control.spy, withDefault: withDefault })
        }
        return rows
    }

    function test_returnPassesAControlWhoseRingIsHidden(data) {
        const form = makeForm()
        form.defaultButton.visible = data.withDefault
        const control = stopsOf(form)[data.stop]
        // A click on no control: the keyboard is no longer in use.
        mouseClick(test, test.width - 4, test.height - 4)
        control.forceActiveFocus(Qt.OtherFocusReason)
        verify(control.activeFocus)
        verify(!findChild(control, "focusRing").visible)
        keyClick(Qt.Key_Return)
        const spy = { pushSpy: pushSpy, boxSpy: boxSpy, segmentSpy: segmentSpy, toggleSpy: toggleSpy,
                      linkSpy: linkSpy, rescanSpy: rescanSpy }[data.spy]
        compare(spy.count, 0, "the control without its ring")
        compare(defaultSpy.count, data.withDefault ? 1 : 0)
        if (data.withDefault) {
            keyClick(Qt.Key_Return)
            compare(spy.count, 0, "Return stays the default's")
            compare(defaultSpy.count, 2)
            return
        }
        // Taken by nothing, the press put the keyboard in use: the ring
        // shows, and the next Return is the control's.
        verify(findChild(control, "focusRing").visible)
        keyClick(Qt.Key_Return)
        compare(spy.count, 1)
    }

    function test_arrowsMoveBetweenOptionsWithoutChoosing() {
        const form = makeForm()
        const options = [0, 1, 2].map(i => findChild(form.segments, "segment" + i))
        options[0].forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Right)
        verify(options[1].activeFocus)
        keyClick(Qt.Key_Right)
        verify(options[2].activeFocus)
        keyClick(Qt.Key_Right)
        verify(options[2].activeFocus, "the last option keeps the keyboard")
        keyClick(Qt.Key_Left)
        verify(options[1].activeFocus)
        compare(segmentSpy.count, 0)
        verify(findChild(options[1], "focusRing").visible, "the ring follows the arrows")
        keyClick(Qt.Key_Space)
        compare(segmentSpy.count, 1)
        compare(segmentSpy.signalArguments[0][0], 1)
    }

    // The ring shows for focus from the keyboard and not for focus from the pointer.
    function test_ringShowsOnlyForKeyboardFocus_data() {
        return [
            { tag: "push", name: "push", radius: 11 },
            { tag: "box", name: "box", radius: 5 },
            { tag: "toggle", name: "toggle" },
            { tag: "link", name: "link" },
            { tag: "rescan", name: "rescan" }
        ]
    }

    function test_ringShowsOnlyForKeyboardFocus(data) {
        const form = makeForm()
        const control = form[data.name]
        const ring = findChild(control, "focusRing")
        verify(ring)
        verify(!ring.visible)
        control.forceActiveFocus(Qt.MouseFocusReason)
        verify(!ring.visible, "no ring after a click")
        form.forceActiveFocus()
        control.forceActiveFocus(Qt.TabFocusReason)
        verify(ring.visible)
        compare(ring.border.color, Color.accent)

        // Drawn: the accent shows just outside the control's left edge, halfway down.
        const image = grabImage(test)
        const edge = ring.mapToItem(test, ring.border.width / 2, ring.height / 2)
        const pixel = image.pixel(Math.floor(edge.x), Math.floor(edge.y))
        verify(near(pixel, Color.accent), "ring pixel " + pixel + ", accent " + Color.accent)

        form.forceActiveFocus()
        verify(!ring.visible)
    }

    function test_aPointerClickTakesNoFocus() {
        const form = makeForm()
        mouseClick(form.box, 4, 4)
        compare(boxSpy.count, 1)
        verify(!form.box.activeFocus)
        mouseClick(findChild(form.segments, "segment2"))
        compare(segmentSpy.count, 1)
        compare(segmentSpy.signalArguments[0][0], 2)
        verify(!findChild(form.segments, "segment2").activeFocus)
    }

    function test_screenReadersAreToldRoleNameAndState() {
        const form = makeForm()
        compare(form.box.Accessible.role, Accessible.CheckBox)
        compare(form.box.Accessible.name, "Select caches")
        compare(form.box.Accessible.checked, false)
        form.box.checkState = CheckState.on
        compare(form.box.Accessible.checked, true)
        form.box.checkState = CheckState.mixed
        compare(form.box.Accessible.checked, false)
        compare(form.box.Accessible.checkStateMixed, true)

        const chosen = findChild(form.segments, "segment0")
        const other = findChild(form.segments, "segment1")
        compare(chosen.Accessible.role, Accessible.RadioButton)
        compare(other.Accessible.name, "All")
        compare(chosen.Accessible.checked, true)
        compare(other.Accessible.checked, false)
        form.segments.selection = 1
        compare(chosen.Accessible.checked, false)
        compare(other.Accessible.checked, true)

        compare(form.toggle.Accessible.name, "Remind me")
        compare(form.toggle.Accessible.checked, false)
        form.toggle.checked = true
        compare(form.toggle.Accessible.checked, true)

        compare(form.push.Accessible.role, Accessible.Button)
        compare(form.push.Accessible.name, "Scan Again")
        compare(form.link.Accessible.role, Accessible.Link)
        compare(form.rescan.Accessible.name, "Look again")
    }
}
