import QtQuick
import QtTest
import Tidwick

// The settings by keys alone: Tab through the form in reading order, the
// schedule chosen and the toggles worked, the ignore list's buttons moved
// along with the arrows, a folder added and removed, a sweep put back, the
// form scrolled to what the keyboard reaches, and what a screen reader is
// told. A click shows no ring.
TestCase {
    id: test

    name: "SettingsKeyboard"
    width: 900
    height: 900
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        SettingsView {
            width: 900
            height: 900
        }
    }

    Component {
        id: shortComponent

        SettingsView {
            width: 900
            height: 300
        }
    }

    function init() {
        // A control that loses its Tab stop while it holds the keyboard is a fault.
        failOnWarning(/Cannot set activeFocusOnTab/)
        settings.reset()
    }

    function makeView(component) {
        const view = createTemporaryObject(component ?? viewComponent, test)
        waitForRendering(view)
        return view
    }

    function focused() {
        return test.Window.activeFocusItem
    }

    // The focused control's name, after its toggle's or row's.
    function where() {
        const item = focused()
        if (!item)
            return "nothing"
        for (let at = item.parent; at !== null; at = at.parent) {
            if (at.objectName.endsWith("Toggle") || at.objectName === "schedulePicker")
                return at.objectName + "/" + item.objectName
            if (at.objectName === "ignoredFolder")
                return at.folder.shownPath + "/" + item.objectName
            if (at.objectName === "historyRow")
                return at.entry.summary + "/" + item.objectName
        }
        return item.objectName
    }

    function tabTo(stop) {
        for (let i = 0; i < 40 && where() !== stop; ++i)
            keyClick(Qt.Key_Tab)
        compare(where(), stop)
    }

    function twoFolders() {
        const first = settings.folder("Projects/old")
        const second = settings.folder("Movies/Exports")
        AppState.ignoredFolders = [first, second]
        return [first, second]
    }

    function test_tabWalksTheFormInReadingOrder() {
        twoFolders()
        settings.addHistory("available", "older · 4 KB")
        settings.addHistory("deleted", "middle · 4 KB")
        settings.addHistory("available", "newer · 4 KB")
        const view = makeView()
        tryVerify(() => findChild(view, "historyRows").count === 3)
        tryVerify(() => findChild(findChild(view, "historyRows").itemAt(0).item, "restore").visible)
        const expected = [
            "schedulePicker/segment0", "schedulePicker/segment1", "schedulePicker/segment2",
            "reminderToggle/switch", "menuBarToggle/switch", "trashToggle/switch",
            "~/Projects/old/showInFinder", "~/Projects/old/remove",
            "~/Movies/Exports/showInFinder", "~/Movies/Exports/remove", "addFolder",
            "newer · 4 KB/restore", "older · 4 KB/restore", "checksAutomatically"
        ]
        tabTo(expected[0])
        for (let i = 1; i < expected.length; ++i) {
            keyClick(Qt.Key_Tab)
            compare(where(), expected[i])
        }
        for (let i = expected.length - 2; i >= 0; --i) {
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(where(), expected[i])
        }
    }

    function test_theScheduleAndTheTogglesByKeys_data() {
        return [
            { tag: "space", key: Qt.Key_Space },
            { tag: "return", key: Qt.Key_Return }
        ]
    }

    function test_theScheduleAndTheTogglesByKeys(data) {
        const view = makeView()
        tabTo("schedulePicker/segment0")
        keyClick(Qt.Key_Right)
        keyClick(data.key)
        compare(AppState.schedule, ScanSchedule.Weekly)
        const toggles = [["menuBarToggle", "showInMenuBar"], ["trashToggle", "alwaysUseTrash"]]
        for (const [toggle, property] of toggles) {
            tabTo(toggle + "/switch")
            const before = AppState[property]
            compare(focused().Accessible.role, Accessible.CheckBox)
            compare(focused().Accessible.checked, before)
            keyClick(data.key)
            compare(AppState[property], !before)
            compare(focused().Accessible.checked, !before)
            compare(settings.savedSettings()[property], !before)
        }
    }

    function test_theArrowsMoveAlongTheIgnoreList() {
        twoFolders()
        const gone = settings.folder("Gone")
        AppState.ignoredFolders = AppState.ignoredFolders.concat([gone])
        settings.remove(gone)
        const view = makeView()
        tryVerify(() => !findChild(findChild(view, "ignoredFolders").itemAt(2).item, "showInFinder").visible)
        tabTo("~/Projects/old/remove")
        keyClick(Qt.Key_Up)
        compare(where(), "~/Projects/old/remove")
        // Down keeps to the column; the missing folder has only "Remove".
        keyClick(Qt.Key_Down)
        compare(where(), "~/Movies/Exports/remove")
        keyClick(Qt.Key_Down)
        compare(where(), "~/Gone/remove")
        keyClick(Qt.Key_Down)
        compare(where(), "addFolder")
        keyClick(Qt.Key_Down)
        compare(where(), "addFolder")
        keyClick(Qt.Key_Up)
        compare(where(), "~/Gone/remove")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "~/Movies/Exports/showInFinder")
        keyClick(Qt.Key_Up)
        compare(where(), "~/Projects/old/showInFinder")
        keyClick(Qt.Key_Return)
        compare(fixture.revealedPaths(), [AppState.ignoredFolders[0]])
    }

    function test_addingAndRemovingFoldersByKeys() {
        const [first, second] = twoFolders()
        const view = makeView()
        tabTo("addFolder")
        keyClick(Qt.Key_Return)
        compare(settings.chooserCount(), 1)
        const third = settings.folder("Third")
        settings.choose([third])
        compare(AppState.ignoredFolders, [first, second, third])
        // Remove the middle one: the keyboard lands on the row that takes
        // its place, and from the last one on "Add Folder…".
        tabTo("~/Movies/Exports/remove")
        keyClick(Qt.Key_Space)
        tryCompare(AppState, "ignoredFolders", [first, third])
        tryCompare(test, "whereNow", "~/Third/remove")
        keyClick(Qt.Key_Return)
        tryCompare(AppState, "ignoredFolders", [first])
        tryCompare(test, "whereNow", "addFolder")
        verify(findChild(focused(), "focusRing").visible)
        compare(settings.savedSettings().ignoredFolders, [first])
    }

    readonly property string whereNow: Window.activeFocusItem ? where() : "nothing"

    function test_puttingBackByKeys() {
        const older = settings.addHistory("available", "older · 4 KB")
        const newer = settings.addHistory("available", "newer · 4 KB")
        const view = makeView()
        const rows = findChild(view, "historyRows")
        tryVerify(() => rows.count === 2 && findChild(rows.itemAt(1).item, "restore").visible)
        tabTo("newer · 4 KB/restore")
        keyClick(Qt.Key_Down)
        compare(where(), "older · 4 KB/restore")
        keyClick(Qt.Key_Up)
        compare(where(), "newer · 4 KB/restore")
        compare(focused().Accessible.role, Accessible.Button)
        compare(focused().Accessible.name, "Restore")
        verify(focused().Accessible.description.endsWith(", newer · 4 KB"))
        keyClick(Qt.Key_Return)
        tryVerify(() => settings.exists(newer))
        verify(!settings.exists(older))
        // Once the put-back is over, the button has gone with it and the
        // keyboard is on the other one.
        tryVerify(() => !AppState.historyRows.some(row => row.isPuttingBack))
        tryCompare(test, "whereNow", "older · 4 KB/restore")
        keyClick(Qt.Key_Space)
        tryVerify(() => settings.exists(older))
    }

    // A "Restore" goes with its put-back and the keyboard, ring and all,
    // lands on the next one down; from the last row, on the one above.
    function test_theKeyboardGoesToTheNearestRestoreLeft_data() {
        return [
            { tag: "the first row", restored: "newest · 4 KB", lands: "middle · 4 KB/restore" },
            { tag: "a middle row", restored: "middle · 4 KB", lands: "oldest · 4 KB/restore" },
            { tag: "the last row", restored: "oldest · 4 KB", lands: "middle · 4 KB/restore" },
            { tag: "the last row, the form scrolled", restored: "oldest · 4 KB", lands: "middle · 4 KB/restore",
              short: true },
            { tag: "the first row, the form scrolled", restored: "newest · 4 KB", lands: "middle · 4 KB/restore",
              short: true },
        ]
    }

    function test_theKeyboardGoesToTheNearestRestoreLeft(data) {
        const entries = {}
        for (const summary of ["oldest · 4 KB", "middle · 4 KB", "newest · 4 KB"])
            entries[summary] = settings.addHistory("available", summary)
        const view = makeView(data.short ? shortComponent : viewComponent)
        const rows = findChild(view, "historyRows")
        tryVerify(() => rows.count === 3 && findChild(rows.itemAt(2).item, "restore").visible)
        tabTo(data.restored + "/restore")
        keyClick(Qt.Key_Return)
        tryVerify(() => settings.exists(entries[data.restored]))
        tryVerify(() => !AppState.historyRows.some(row => row.isPuttingBack))
        tryCompare(test, "whereNow", data.lands)
        verify(findChild(focused(), "focusRing").visible)
        for (const summary in entries)
            compare(settings.exists(entries[summary]), summary === data.restored, summary)
    }

    // The last "Restore" goes with its put-back: with no other left, the
    // keyboard goes to the row above (the ignore list's button), not to the
    // top of the page, and Tab goes on from there.
    function test_theLastRestoreHandsTheKeyboardToTheRowAbove_data() {
        return [
            { tag: "the only entry", entries: ["only · 4 KB"], restored: "only · 4 KB" },
            { tag: "the last restorable one", entries: ["older · 4 KB", "newer · 4 KB"], putBackFirst: "newer · 4 KB",
              restored: "older · 4 KB" },
        ]
    }

    function test_theLastRestoreHandsTheKeyboardToTheRowAbove(data) {
        const paths = {}
        for (const summary of data.entries)
            paths[summary] = settings.addHistory("available", summary)
        const view = makeView()
        const rows = findChild(view, "historyRows")
        tryVerify(() => rows.count === data.entries.length && findChild(rows.itemAt(0).item, "restore").visible)
        for (const summary of [data.putBackFirst, data.restored].filter(summary => summary !== undefined)) {
            tabTo(summary + "/restore")
            keyClick(Qt.Key_Return)
            tryVerify(() => settings.exists(paths[summary]))
            tryVerify(() => !AppState.historyRows.some(row => row.isPuttingBack))
        }
        tryCompare(test, "whereNow", "addFolder")
        verify(findChild(focused(), "focusRing").visible)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "trashToggle/switch")
    }

    // A short window: the form scrolls to whatever the keyboard reaches.
    function test_theFormScrollsToTheKeyboard() {
        twoFolders()
        settings.addHistory("available", "older · 4 KB")
        const view = makeView(shortComponent)
        const form = findChild(view, "form")
        tabTo("schedulePicker/segment0")
        const stops = ["addFolder", "older · 4 KB/restore", "checksAutomatically", "schedulePicker/segment0"]
        for (const stop of stops) {
            tabTo(stop)
            const top = focused().mapToItem(view, 0, 0).y
            verify(top >= 0 && top + focused().height <= view.height, stop + " at " + top)
        }
    }

    function test_theRingShowsForTheKeyboardOnly() {
        twoFolders()
        const view = makeView()
        const show = findChild(findChild(view, "ignoredFolders").itemAt(0).item, "showInFinder")
        const ring = findChild(show, "focusRing")
        mouseClick(show)
        compare(fixture.revealedPaths().length, 1)
        verify(!ring.visible)
        tabTo("~/Projects/old/showInFinder")
        verify(ring.visible)
        compare(ring.border.color, Color.accent)
        keyClick(Qt.Key_Tab)
        verify(!ring.visible)
        verify(findChild(focused(), "focusRing").visible)
    }
}
