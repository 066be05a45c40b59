import QtQuick
import QtTest
import Tidwick
import "qrc:/qt/qml/Tidwick/shell/ScrollKeys.js" as ScrollKeys

// The acknowledgements by keys: the text holds the keyboard from the start
// and scrolls with the arrows, the page keys, Home and End; Tab goes on to
// "Done" and back, the ring on each.
TestCase {
    id: test

    name: "Acknowledgements"
    width: 520
    height: 420
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        AcknowledgementsView {
            width: 484
            height: 384
            text: AppInfo.loadAcknowledgements()
        }
    }

    function test_scrolledTo_data() {
        // A view 100 high over content 1000 high, lines 10 high.
        return [
            { tag: "down a line", key: Qt.Key_Down, from: 50, expected: 60 },
            { tag: "up a line", key: Qt.Key_Up, from: 50, expected: 40 },
            { tag: "up at the top", key: Qt.Key_Up, from: 0, expected: 0 },
            { tag: "down at the bottom", key: Qt.Key_Down, from: 900, expected: 900 },
            { tag: "a page keeps a line in sight", key: Qt.Key_PageDown, from: 0, expected: 90 },
            { tag: "a page back", key: Qt.Key_PageUp, from: 500, expected: 410 },
            { tag: "a page stops at the bottom", key: Qt.Key_PageDown, from: 850, expected: 900 },
            { tag: "home", key: Qt.Key_Home, from: 500, expected: 0 },
            { tag: "end", key: Qt.Key_End, from: 0, expected: 900 },
            { tag: "control end", key: Qt.Key_End, modifiers: Qt.ControlModifier, from: 0, expected: 900 },
            { tag: "the keypad's down", key: Qt.Key_Down, modifiers: Qt.KeypadModifier, from: 0, expected: 10 },
            { tag: "a shortcut", key: Qt.Key_Down, modifiers: Qt.ControlModifier, from: 0, expected: -1 },
            { tag: "shift selects, it doesn't scroll", key: Qt.Key_PageDown, modifiers: Qt.ShiftModifier, from: 0,
              expected: -1 },
            { tag: "another key", key: Qt.Key_Return, from: 0, expected: -1 },
            { tag: "content shorter than the view", key: Qt.Key_End, from: 0, content: 60, expected: 0 },
        ]
    }

    function test_scrolledTo(data) {
        compare(ScrollKeys.scrolledTo(data.key, data.modifiers ?? Qt.NoModifier, data.from, 100, data.content ?? 1000, 10),
                data.expected)
    }

    function test_theTextScrollsByKeys() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        const area = findChild(view, "acknowledgementsArea")
        const scroller = findChild(view, "acknowledgementsScroller")
        const bottom = scroller.contentHeight - scroller.height
        verify(bottom > scroller.height, "the text is longer than a few screens")
        verify(area.activeFocus, "the text holds the keyboard from the start")
        compare(scroller.contentY, 0)
        keyClick(Qt.Key_PageDown)
        verify(scroller.contentY > scroller.height / 2)
        const page = scroller.contentY
        keyClick(Qt.Key_Down)
        verify(scroller.contentY > page)
        const line = scroller.contentY - page
        keyClick(Qt.Key_Up)
        compare(scroller.contentY, page)
        keyClick(Qt.Key_End)
        compare(scroller.contentY, bottom)
        keyClick(Qt.Key_PageUp)
        compare(scroller.contentY, bottom - page)
        keyClick(Qt.Key_Home)
        compare(scroller.contentY, 0)
        verify(line > 0 && line < page)

        // Tab goes to Done and back to the text, the ring on each.
        keyClick(Qt.Key_Tab)
        const done = findChild(view, "done")
        verify(done.activeFocus)
        verify(findChild(done, "focusRing").visible)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(area.activeFocus)
        verify(findChild(area, "focusRing").visible)
        keyClick(Qt.Key_PageDown)
        compare(scroller.contentY, page)
    }
}
