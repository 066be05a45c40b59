import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tidwick
import "Screen.js" as Screen
import "qrc:/qt/qml/Tidwick/largefiles/RowMoves.js" as RowMoves

// The large and old files by keys alone: Tab through the filters, the table
// and the footer in reading order; a filter and a kind chosen; the current
// row moved with the arrows along a list longer than the table, ticked,
// previewed and its menu opened; the removal. A click shows no ring.
TestCase {
    id: test

    name: "LargeFilesKeyboard"
    width: 1000
    height: 720
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        LargeFilesView {
            width: 960
            height: 680
        }
    }

    function init() {
        // A control that loses its Tab stop while it holds the keyboard is a fault.
        failOnWarning(/Cannot set activeFocusOnTab/)
        fixture.reset()
        largeFiles.reset()
        AppState.fileMinMB = 100
        AppState.alwaysUseTrash = true
        test.Window.window.requestActivate()
    }

    function cleanup() {
        AppState.quickLookURL = ""
    }

    function show() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function focused() {
        return test.Window.activeFocusItem
    }

    function where() {
        return focused() ? focused().objectName : "nothing"
    }

    function tabTo(stop) {
        for (let i = 0; i < 30 && where() !== stop; ++i)
            keyClick(Qt.Key_Tab)
        compare(where(), stop)
    }

    function threeFiles() {
        return largeFiles.list([
            { name: "Movies/Film.mov", bytes: 3e9, days: 1, kind: FileKind.Video },
            { name: "Installer.iso", bytes: 2e9, days: 1, kind: FileKind.DiskImage },
            { name: "Photos.zip", bytes: 1e9, days: 1, kind: FileKind.Archive }
        ])
    }

    function test_rowAfter_data() {
        const none = Qt.NoModifier
        return [
            { tag: "down", key: Qt.Key_Down, current: 3, expected: 4 },
            { tag: "up", key: Qt.Key_Up, current: 3, expected: 2 },
            { tag: "down at the end stays", key: Qt.Key_Down, current: 9, expected: 9 },
            { tag: "up at the top stays", key: Qt.Key_Up, current: 0, expected: 0 },
            { tag: "page down stops at the end", key: Qt.Key_PageDown, current: 7, expected: 9 },
            { tag: "page up", key: Qt.Key_PageUp, current: 8, expected: 4 },
            { tag: "page up stops at the top", key: Qt.Key_PageUp, current: 2, expected: 0 },
            { tag: "home", key: Qt.Key_Home, current: 6, expected: 0 },
            { tag: "end", key: Qt.Key_End, current: 2, expected: 9 },
            { tag: "from none, up starts at the first", key: Qt.Key_Up, current: -1, expected: 0 },
            { tag: "from none, page down too", key: Qt.Key_PageDown, current: -1, expected: 0 },
            { tag: "from none, end at the last", key: Qt.Key_End, current: -1, expected: 9 },
            { tag: "a current row gone from the list", key: Qt.Key_Down, current: 12, expected: 0 },
            { tag: "an empty list", key: Qt.Key_Down, current: -1, count: 0, expected: -1 },
            { tag: "another key", key: Qt.Key_Space, current: 3, expected: -1 },
            { tag: "a shortcut", key: Qt.Key_Down, modifiers: Qt.ControlModifier, current: 3, expected: -1 },
            { tag: "shift extends nothing", key: Qt.Key_Down, modifiers: Qt.ShiftModifier, current: 3, expected: -1 }
        ].map(row => Object.assign({ modifiers: none, count: 10 }, row))
    }

    function test_rowAfter(data) {
        compare(RowMoves.rowAfter(data.key, data.modifiers, data.current, data.count, 4), data.expected)
    }

    function test_asksForMenu_data() {
        return [
            { tag: "menu key", key: Qt.Key_Menu, modifiers: Qt.NoModifier, asks: true },
            { tag: "shift f10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier, asks: true },
            { tag: "f10 alone", key: Qt.Key_F10, modifiers: Qt.NoModifier, asks: false },
            { tag: "control shift f10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier | Qt.ControlModifier, asks: false },
            { tag: "another key", key: Qt.Key_Return, modifiers: Qt.NoModifier, asks: false }
        ]
    }

    function test_asksForMenu(data) {
        compare(RowMoves.asksForMenu(data.key, data.modifiers), data.asks)
    }

    function test_tabWalksTheScreenInReadingOrder() {
        threeFiles()
        const view = show()
        AppState.fileSelection = []
        tabTo("searchAgain")
        const expected = ["segment0", "segment1", "segment2", "segment0", "segment1", "segment2", "kindPicker",
                          "fileList", "quickLookButton"]
        for (const stop of expected) {
            keyClick(Qt.Key_Tab)
            compare(where(), stop)
        }
        // The removal is a stop once something is ticked.
        AppState.fileSelection = [AppState.focusedFileID]
        keyClick(Qt.Key_Tab)
        compare(where(), "removeButton")
        for (let i = expected.length - 1; i >= 0; --i) {
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(where(), expected[i])
        }
    }

    // Every Tab stop shows the ring, and an empty list is no stop: nothing
    // in it would show where the keyboard is.
    function test_everyStopShowsTheRing_data() {
        return [
            { tag: "a list", files: [{ name: "Film.mov", bytes: 3e9 }], minimum: 100, listed: true },
            { tag: "every file below the size", files: [{ name: "Small.mov", bytes: 2e8 }], minimum: 500,
              listed: false },
            { tag: "no file at all", files: [], minimum: 500, listed: false },
        ]
    }

    function test_everyStopShowsTheRing(data) {
        largeFiles.list(data.files.map(file => ({ name: file.name, bytes: file.bytes, days: 1, kind: FileKind.Video })))
        AppState.fileMinMB = data.minimum
        const view = show()
        tryCompare(findChild(view, "fileList"), "count", data.listed ? 1 : 0)
        tabTo("kindPicker")
        const reached = []
        for (let i = 0; i < 12; ++i) {
            keyClick(Qt.Key_Tab)
            const ring = findChild(focused(), "focusRing")
            verify(ring !== null && ring.visible, "a ring on " + where())
            reached.push(where())
        }
        compare(reached.includes("fileList"), data.listed)
        compare(reached[0], data.listed ? "fileList" : "searchAgain")
    }

    function test_theFiltersAndTheKindByKeys() {
        threeFiles()
        const view = show()
        const size = findChild(view, "sizeControl")
        tabTo("segment0")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(focused(), findChild(size, "segment2"))
        keyClick(Qt.Key_Space)
        compare(AppState.fileMinMB, 1000)
        compare(findChild(view, "fileList").count, 3)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Return)
        compare(AppState.fileMinMB, 500)
        const picker = findChild(view, "kindPicker")
        tabTo("kindPicker")
        verify(findChild(picker, "focusRing").visible)
        compare(picker.Accessible.role, Accessible.ComboBox)
        compare(picker.Accessible.description, "All kinds")
        keyClick(Qt.Key_Return)
        tryCompare(picker.menu, "opened", true)
        // Past "All kinds" and the first kinds to the archives.
        const archives = AppState.fileKindOptions.findIndex(option => option.value === FileKind.Archive)
        for (let i = 0; i <= archives + 1; ++i)
            keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryCompare(picker.menu, "visible", false)
        compare(AppState.fileKind, FileKind.Archive)
        compare(picker.Accessible.description, AppState.fileKindOptions[archives].label)
        compare(findChild(view, "fileList").count, 1)
        // Space opens it too; Escape leaves the choice as it was.
        tabTo("kindPicker")
        keyClick(Qt.Key_Space)
        tryCompare(picker.menu, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(picker.menu, "visible", false)
        compare(AppState.fileKind, FileKind.Archive)
        AppState.fileKind = undefined
    }

    Component {
        id: windowComponent

        // As the main window holds the screen: a window whose content gets
        // the keyboard back itself when a menu closes.
        ApplicationWindow {
            property alias view: screen

            width: 960
            height: 680
            visible: true

            LargeFilesView {
                id: screen

                anchors.fill: parent
            }
        }
    }

    // The kind's menu closed by a choice or by Escape: the keyboard is back
    // on the picker, and so is its ring.
    function test_theRingIsBackOnThePickerWhenItsMenuCloses_data() {
        return [
            { tag: "a kind chosen", open: Qt.Key_Return, keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Return],
              kind: FileKind.Video },
            { tag: "Escape", open: Qt.Key_Space, keys: [Qt.Key_Escape] },
        ]
    }

    function test_theRingIsBackOnThePickerWhenItsMenuCloses(data) {
        threeFiles()
        const window = createTemporaryObject(windowComponent, test)
        window.requestActivate()
        tryVerify(() => window.active)
        waitForRendering(window.contentItem)
        const picker = findChild(window.view, "kindPicker")
        for (let i = 0; i < 30 && !picker.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(picker.activeFocus)
        keyClick(data.open)
        tryCompare(picker.menu, "opened", true)
        for (const key of data.keys)
            keyClick(key)
        tryCompare(picker.menu, "visible", false)
        compare(AppState.fileKind, data.kind)
        tryVerify(() => picker.activeFocus)
        verify(findChild(picker, "focusRing").visible, "the ring is on the picker")
        AppState.fileKind = undefined
    }

    function test_theArrowsMoveTheCurrentRowAlongALongList() {
        const files = []
        for (let i = 0; i < 40; ++i)
            files.push({ name: "big" + String(i).padStart(2, "0") + ".iso", bytes: 5e9 - i * 1e8, days: 1 })
        const paths = largeFiles.list(files)
        const view = show()
        const list = findChild(view, "fileList")
        compare(AppState.focusedFileID, "")
        tabTo("fileList")
        // Coming in makes the first row current.
        compare(AppState.focusedFileID, paths[0])
        keyClick(Qt.Key_Up)
        compare(AppState.focusedFileID, paths[0])
        for (let i = 1; i < 40; ++i) {
            keyClick(Qt.Key_Down)
            compare(AppState.focusedFileID, paths[i])
            const row = list.itemAtIndex(i)
            const top = row.mapToItem(list, 0, 0).y
            verify(top >= 0 && top + row.height <= list.height + 0.5, "row " + i + " at " + top)
        }
        keyClick(Qt.Key_Down)
        compare(AppState.focusedFileID, paths[39])
        keyClick(Qt.Key_Home)
        compare(AppState.focusedFileID, paths[0])
        compare(list.contentY, list.originY)
        keyClick(Qt.Key_End)
        compare(AppState.focusedFileID, paths[39])
        keyClick(Qt.Key_PageUp)
        verify(list.currentRow < 39 && list.currentRow > 20, list.currentRow)
        // The focus stays on the table, and the keys never ticked.
        compare(where(), "fileList")
        compare(AppState.fileSelection, [])
    }

    function test_spaceTicksReturnPreviewsTheCurrentRow_data() {
        return [
            { tag: "return", key: Qt.Key_Return },
            { tag: "enter", key: Qt.Key_Enter }
        ]
    }

    function test_spaceTicksReturnPreviewsTheCurrentRow(data) {
        const paths = threeFiles()
        const view = show()
        const list = findChild(view, "fileList")
        tabTo("fileList")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Space)
        compare(AppState.fileSelection, [paths[1]])
        const row = Screen.row(list, 1)
        compare(row.Accessible.role, Accessible.ListItem)
        compare(row.Accessible.name, "Installer.iso, 2.0 GB")
        verify(row.Accessible.checked)
        verify(row.Accessible.selected)
        verify(!Screen.row(list, 0).Accessible.selected)
        keyClick(Qt.Key_Space)
        compare(AppState.fileSelection, [])
        keyClick(data.key)
        compare(AppState.quickLookURL, paths[1])
        AppState.quickLookURL = ""
    }

    function test_theMenuKeyOpensTheCurrentRowsMenu_data() {
        return [
            { tag: "menu key", key: Qt.Key_Menu, modifiers: Qt.NoModifier },
            { tag: "shift f10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier }
        ]
    }

    function test_theMenuKeyOpensTheCurrentRowsMenu(data) {
        const paths = threeFiles()
        const view = show()
        const menu = findChild(view, "fileTable").menu
        tabTo("fileList")
        keyClick(Qt.Key_End)
        keyClick(data.key, data.modifiers)
        tryCompare(menu, "opened", true)
        compare(menu.path, paths[2])
        const at = menu.contentItem.mapToItem(null, 0, 0)
        verify(at.x >= 0 && at.y >= 0 && at.x + menu.width <= test.width && at.y + menu.height <= test.height)
        // The first item is lit; down to "Show in Finder".
        compare(menu.currentIndex, 0)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryCompare(menu, "visible", false)
        compare(fixture.revealedPaths(), [paths[2]])
        compare(AppState.fileSelection, [])
    }

    function test_theRingShowsForTheKeyboardOnly() {
        threeFiles()
        const view = show()
        const list = findChild(view, "fileList")
        const row = Screen.row(list, 1)
        const ring = findChild(row, "focusRing")
        mouseClick(row, 300, 18)
        compare(AppState.focusedFileID, row.path)
        verify(!ring.visible)
        verify(!list.activeFocus)
        tabTo("fileList")
        // The keyboard comes in on the clicked row.
        verify(ring.visible)
        compare(ring.border.color, Color.accent)
        keyClick(Qt.Key_Down)
        verify(!ring.visible)
        verify(findChild(Screen.row(list, 2), "focusRing").visible)
        keyClick(Qt.Key_Tab)
        verify(!findChild(Screen.row(list, 2), "focusRing").visible)
    }

    // Tick files and remove them, by keys alone. The button, disabled once
    // nothing is ticked, keeps no ring: the keyboard goes back to the table,
    // or, with nothing left in it, to the screen's first control.
    function test_aRemovalByKeys_data() {
        return [
            { tag: "two of three", ticked: [0, 2], lands: "fileList" },
            { tag: "all three", ticked: [0, 1, 2], lands: "searchAgain" },
        ]
    }

    function test_aRemovalByKeys(data) {
        const paths = threeFiles()
        const view = show()
        tabTo("fileList")
        for (let row = 0; row < 3; ++row) {
            if (data.ticked.includes(row))
                keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Down)
        }
        const ticked = data.ticked.map(row => paths[row])
        compare(AppState.fileSelection.slice().sort(), ticked.slice().sort())
        tabTo("removeButton")
        compare(focused().text, "Move to Trash")
        const button = focused()
        const before = largeFiles.trashed().length
        keyClick(Qt.Key_Return)
        tryVerify(() => !AppState.isTrashingFiles && AppState.fileSelection.length === 0, 30000)
        compare(largeFiles.trashed().slice(before).sort(), ticked.slice().sort())
        for (let row = 0; row < 3; ++row)
            compare(largeFiles.exists(paths[row]), !data.ticked.includes(row))
        tryCompare(test, "whereNow", data.lands)
        verify(!button.enabled)
        verify(!findChild(button, "focusRing").visible, "no ring on the disabled button")
        const list = findChild(view, "fileList")
        const ring = data.lands === "fileList" ? findChild(Screen.row(list, 0), "focusRing")
                                                : findChild(focused(), "focusRing")
        verify(ring.visible, "the ring where the keyboard is")
    }

    readonly property string whereNow: Window.activeFocusItem ? where() : "nothing"
}
