import QtQuick
import QtTest
import Tidwick

// Where the keyboard goes when the control holding it goes away: the
// nearest control left in its list (the next in reading order, else the one
// before), else the page's first control; and a control disabled while it
// holds the keyboard keeps it waiting, with its ring, until it is enabled.
TestCase {
    id: test

    name: "FocusKeeper"
    width: 420
    height: 360
    visible: true
    when: windowShown

    // A page: a button, a list of rows of two buttons each, a button below.
    Component {
        id: pageComponent

        Item {
            property alias rows: rows
            property var names: ["a", "b", "c"]

            FocusKeeper.page: true
            width: 420
            height: 360

            PushButton {
                objectName: "first"
                text: "First"
            }

            Column {
                objectName: "list"
                y: 40
                spacing: 4
                FocusKeeper.list: true

                Repeater {
                    id: rows

                    model: parent.parent.names

                    Row {
                        required property string modelData

                        spacing: 10

                        PushButton {
                            objectName: parent.modelData + "/open"
                            text: "Open"
                        }

                        PushButton {
                            objectName: parent.modelData + "/remove"
                            text: "Remove"
                        }
                    }
                }
            }

            PushButton {
                objectName: "last"
                y: 320
                text: "Last"
            }
        }
    }

    // A page showing one card at a time: "leaving" with one button, then
    // "coming" with a button before its main action.
    Component {
        id: cardsComponent

        Item {
            property bool coming: false

            FocusKeeper.page: true
            width: 420
            height: 360

            Loader {
                sourceComponent: parent.coming ? comingCard : leavingCard
            }
        }
    }

    Component {
        id: leavingCard

        PushButton {
            objectName: "leaving"
            text: "Sweep"
        }
    }

    Component {
        id: comingCard

        Row {
            spacing: 10

            PushButton {
                objectName: "other"
                text: "Open Trash"
            }

            PushButton {
                objectName: "main"
                text: "Done"
                isDefault: true
            }
        }
    }

    function init() {
        failOnWarning(/activeFocusOnTab/)
    }

    function focusedName() {
        return test.Window.activeFocusItem?.objectName ?? ""
    }

    readonly property string focusedNow: Window.activeFocusItem?.objectName ?? ""

    function ringShows(item) {
        return findChild(item, "focusRing").visible
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, test)
        waitForRendering(page)
        return page
    }

    // Tab to `name` from the page's first control: the keyboard is in use.
    function tabTo(page, name) {
        findChild(page, "first").forceActiveFocus(Qt.TabFocusReason)
        for (let i = 0; i < 10 && focusedName() !== name; ++i)
            keyClick(Qt.Key_Tab)
        compare(focusedName(), name)
    }

    function test_theKeyboardGoesToTheNearestControlLeft_data() {
        return [
            { tag: "a middle row leaves: the one now at its place", at: "b/remove", names: ["a", "c"],
              lands: "c/remove" },
            { tag: "the first column keeps to it", at: "b/open", names: ["a", "c"], lands: "c/open" },
            { tag: "the last row leaves: the one before", at: "c/remove", names: ["a", "b"], lands: "b/remove" },
            { tag: "the rows made anew", at: "a/remove", names: ["b", "c"], lands: "b/remove" },
            { tag: "the list emptied: the page's first control", at: "b/open", names: [], lands: "first" },
        ]
    }

    function test_theKeyboardGoesToTheNearestControlLeft(data) {
        const page = makePage()
        tabTo(page, data.at)
        page.names = data.names
        tryCompare(test, "focusedNow", data.lands)
        verify(ringShows(test.Window.activeFocusItem), "the ring shows where it landed")
    }

    function test_aHiddenControlHandsTheKeyboardOn() {
        const page = makePage()
        tabTo(page, "b/open")
        const open = findChild(page, "b/open")
        open.visible = false
        tryCompare(test, "focusedNow", "b/remove")
        verify(ringShows(test.Window.activeFocusItem))
    }

    // After a click the keyboard still has a place, without a ring.
    function test_afterAClickTheKeyboardLandsWithoutARing() {
        const page = makePage()
        tabTo(page, "b/remove")
        mouseClick(findChild(page, "last"))
        compare(focusedName(), "b/remove")
        page.names = ["a", "c"]
        tryCompare(test, "focusedNow", "c/remove")
        verify(!ringShows(test.Window.activeFocusItem))
    }

    function test_aDisabledControlKeepsTheKeyboardWaiting() {
        const page = makePage()
        tabTo(page, "b/open")
        const open = findChild(page, "b/open")
        open.enabled = false
        tryVerify(() => open.FocusKeeper.waiting)
        verify(ringShows(open), "the ring stays on the control the keyboard waits on")
        open.enabled = true
        verify(open.activeFocus)
        verify(!open.FocusKeeper.waiting)
        verify(ringShows(open), "back on it, with the ring")
    }

    function test_tabGoesOnFromTheWaitingControl_data() {
        return [
            { tag: "tab", modifiers: Qt.NoModifier, lands: "b/remove" },
            { tag: "shift+tab", modifiers: Qt.ShiftModifier, lands: "a/remove" },
        ]
    }

    function test_tabGoesOnFromTheWaitingControl(data) {
        const page = makePage()
        tabTo(page, "b/open")
        const open = findChild(page, "b/open")
        open.enabled = false
        tryVerify(() => open.FocusKeeper.waiting)
        keyClick(Qt.Key_Tab, data.modifiers)
        compare(focusedName(), data.lands)
        verify(!open.FocusKeeper.waiting)
        // Enabled again, it takes nothing back: the keyboard moved on.
        open.enabled = true
        compare(focusedName(), data.lands)
    }

    // The card that comes in place of the one holding the keyboard hands it
    // to its main action, ring and all when the keys brought it there; after
    // a click without the ring, and Return is the main action's.
    function test_aCardThatComesHandsTheKeyboardToItsMainAction_data() {
        return [
            { tag: "by keys", click: false },
            { tag: "after a click", click: true },
        ]
    }

    function test_aCardThatComesHandsTheKeyboardToItsMainAction(data) {
        const page = createTemporaryObject(cardsComponent, test)
        waitForRendering(page)
        findChild(page, "leaving").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        compare(focusedName(), "leaving")
        if (data.click)
            mouseClick(test, test.width - 4, test.height - 4)
        page.coming = true
        tryCompare(test, "focusedNow", "main")
        compare(ringShows(test.Window.activeFocusItem), !data.click)
        const other = findChild(page, "other")
        const main = findChild(page, "main")
        let worked = []
        other.clicked.connect(() => worked.push("other"))
        main.clicked.connect(() => worked.push("main"))
        keyClick(Qt.Key_Return)
        compare(worked, ["main"])
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        compare(focusedName(), "other", "Shift+Tab goes on from it")
    }

    // A control that no longer waits while disabled hands the keyboard on
    // as if it went away: at once, or when its wait ends.
    function test_aControlThatStopsWaitingHandsTheKeyboardOn_data() {
        return [
            { tag: "disabled without waiting", waitFirst: false },
            { tag: "its wait over", waitFirst: true },
        ]
    }

    function test_aControlThatStopsWaitingHandsTheKeyboardOn(data) {
        const page = makePage()
        tabTo(page, "b/open")
        const open = findChild(page, "b/open")
        open.FocusKeeper.waits = data.waitFirst
        open.enabled = false
        if (data.waitFirst) {
            tryVerify(() => open.FocusKeeper.waiting)
            open.FocusKeeper.waits = false
        }
        tryCompare(test, "focusedNow", "b/remove")
        verify(!open.FocusKeeper.waiting)
        verify(ringShows(test.Window.activeFocusItem))
        open.enabled = true
        compare(focusedName(), "b/remove", "enabled again, it takes nothing back")
    }

    function test_aWaitingControlThatGoesHandsTheKeyboardOn() {
        const page = makePage()
        tabTo(page, "b/remove")
        findChild(page, "b/remove").enabled = false
        page.names = ["a", "c"]
        tryCompare(test, "focusedNow", "c/remove")
    }
}
