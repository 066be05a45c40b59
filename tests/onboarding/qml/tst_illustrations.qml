import QtQuick
import QtTest
import Tidwick

TestCase {
    id: test

    name: "OnboardingIllustrations"
    width: 900
    height: 460
    visible: true
    when: windowShown

    Component {
        id: notificationComponent

        NotificationMock {}
    }

    Component {
        id: settingsComponent

        SystemSettingsMock {}
    }

    Component {
        id: dotsComponent

        PageDots {}
    }

    function test_theSampleNotification_data() {
        return [{tag: "not allowed", allowed: false, opacity: 0.55, scale: 0.97},
                {tag: "allowed", allowed: true, opacity: 1, scale: 1}]
    }

    // First shown as it is, without a transition of its own.
    function test_theSampleNotification(data) {
        const mock = createTemporaryObject(notificationComponent, test, {allowed: data.allowed})
        compare(mock.width, 400)
        compare(mock.height, 420)
        compare(mock.panelOpacity, data.opacity)
        compare(mock.panelScale, data.scale)
        const message = findChild(mock, "message")
        compare(message.text, "6.2 GB is ready to sweep. Take a look when you have a minute.")
        // It wraps inside the 310-point card rather than running out of it.
        verify(message.lineCount > 1)
        compare(message.width, 310 - 28 - 42)
        verify(findChild(mock, "sample").height >= message.height + 28 + 17)
        verify(!message.truncated)
    }

    function test_allowingLightsTheSampleUp() {
        const mock = createTemporaryObject(notificationComponent, test)
        mock.allowed = true
        verify(mock.panelOpacity < 1)
        tryCompare(mock, "panelOpacity", 1)
        compare(mock.panelScale, 1)
    }

    function test_thePermissionList_data() {
        return [{tag: "not granted", granted: false}, {tag: "granted", granted: true}]
    }

    function test_thePermissionList(data) {
        const mock = createTemporaryObject(settingsComponent, test, {granted: data.granted})
        compare(mock.width, 400)
        compare(mock.height, 420)
        compare(findChild(mock, "terminalRow").switchItem.position, 0)
        compare(findChild(mock, "appRow").switchItem.position, data.granted ? 1 : 0)
        compare(findChild(mock, "helperRow").switchItem.position, 1)
        const row = findChild(mock, "appRow")
        const pointer = findChild(mock, "pointer")
        compare(pointer.x + pointer.width, row.width + (data.granted ? -6 : -22))
        compare(pointer.y, 18)
    }

    // Granting moves the app's switch and the pointer 16 points together;
    // nothing else in the list changes.
    function test_grantingSlidesTheSwitchAndThePointer() {
        const mock = createTemporaryObject(settingsComponent, test)
        const pointer = findChild(mock, "pointer")
        const knob = findChild(findChild(mock, "appRow").switchItem, "knob")
        const pointerFrom = pointer.x
        const knobFrom = knob.x
        mock.granted = true
        verify(mock.progress < 1)
        tryCompare(mock, "progress", 1)
        compare(pointer.x - pointerFrom, 16)
        compare(knob.x - knobFrom, 14)
        compare(findChild(mock, "terminalRow").switchItem.position, 0)
        compare(findChild(mock, "helperRow").switchItem.position, 1)
    }

    function test_pageDots() {
        const dots = createTemporaryObject(dotsComponent, test, {current: 0, count: 3})
        const colours = [0, 1, 2].map(index => findChild(dots, "dot" + index).color)
        verify(Qt.colorEqual(colours[0], Color.accent))
        verify(Qt.colorEqual(colours[1], Color.controlFill))
        verify(Qt.colorEqual(colours[2], Color.controlFill))
        compare(dots.width, 6 * 3 + 6 * 2)
    }
}
