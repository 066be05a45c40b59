import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Tidwick
import "StorageTrees.js" as Trees
import "qrc:/qt/qml/Tidwick/storage/RowKeys.js" as RowKeys

// The storage map by keys alone, in the smallest main window with the
// screen at its right edge: Tab through the crumbs, the measure control,
// the chart's middle and the list; the arrows along the list, into and out
// of folders; the row's context menu; and what a screen reader is told.
TestCase {
    id: test

    name: "StorageKeyboard"
    width: 980
    height: 668
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        // Where the main window's detail side puts the screen.
        StorageMapView {
            x: 980 - 764
            width: 764
            height: 668
        }
    }

    function init() {
        // A control that loses its Tab stop while it holds the keyboard is a fault.
        failOnWarning(/Cannot set activeFocusOnTab/)
        // Keys go to the active window; a test's own window may have held that.
        test.Window.window.requestActivate()
        tryVerify(() => test.Window.active)
        mouseMove(test, 1, test.height - 1)
        fixture.reset()
        storage.reset()
        storage.setMeasured(Trees.trees())
    }

    function makeView(path) {
        AppState.storagePath = path
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        // Nothing holds the keyboard yet: the first Tab enters the screen.
        view.forceActiveFocus()
        return view
    }

    function focused() {
        return test.Window.activeFocusItem
    }

    function where() {
        return focused() ? focused().objectName : "nothing"
    }

    function tabTo(stop) {
        for (let i = 0; i < 20 && where() !== stop; ++i)
            keyClick(Qt.Key_Tab)
        compare(where(), stop)
        verify(focused().visualFocus)
    }

    function ringShown(item) {
        return findChild(item, "focusRing").visible
    }

    function test_rowKeys_data() {
        const shift = Qt.ShiftModifier
        return [
            { tag: "down", key: Qt.Key_Down, expected: "down" },
            { tag: "up", key: Qt.Key_Up, expected: "up" },
            { tag: "return opens a folder", key: Qt.Key_Return, opens: true, expected: "open" },
            { tag: "enter opens a folder", key: Qt.Key_Enter, opens: true, expected: "open" },
            { tag: "right opens a folder", key: Qt.Key_Right, opens: true, expected: "open" },
            { tag: "space opens a folder", key: Qt.Key_Space, opens: true, expected: "open" },
            { tag: "return on a file", key: Qt.Key_Return, opens: false, expected: "" },
            { tag: "left goes back", key: Qt.Key_Left, canGoBack: true, expected: "back" },
            { tag: "backspace goes back", key: Qt.Key_Backspace, canGoBack: true, expected: "back" },
            { tag: "left at the root", key: Qt.Key_Left, canGoBack: false, expected: "" },
            { tag: "shift+F10", key: Qt.Key_F10, modifiers: shift, hasPlace: true, expected: "menu" },
            { tag: "the menu key", key: Qt.Key_Menu, hasPlace: true, expected: "menu" },
            { tag: "the menu key without a place", key: Qt.Key_Menu, hasPlace: false, expected: "" },
            { tag: "F10 alone", key: Qt.Key_F10, hasPlace: true, expected: "" },
            { tag: "shift+down", key: Qt.Key_Down, modifiers: shift, expected: "" },
            { tag: "a shortcut", key: Qt.Key_Down, modifiers: Qt.ControlModifier, expected: "" },
            { tag: "tab is the window's", key: Qt.Key_Tab, expected: "" },
        ].map(row => Object.assign({ modifiers: Qt.NoModifier, opens: true, canGoBack: true, hasPlace: true }, row))
    }

    function test_rowKeys(data) {
        compare(RowKeys.actionOf(data.key, data.modifiers, data.opens, data.canGoBack, data.hasPlace), data.expected)
    }

    function test_tabGoesThroughTheScreenInReadingOrder() {
        const view = makeView(["Users", "ann"])
        const order = ["crumb0", "crumb1", "crumb2", "measureAgain", "centre", "item0"]
        const reached = []
        for (let i = 0; i < order.length; ++i) {
            keyClick(Qt.Key_Tab)
            reached.push(where())
            verify(focused().visualFocus)
            verify(ringShown(focused()), where())
        }
        compare(reached, order)
        // The list is one stop: back from it to the chart's middle.
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "centre")
        keyClick(Qt.Key_Tab)
        compare(where(), "item0")
    }

    // At the root the middle has no Back: Tab passes it by.
    function test_theRootsMiddleIsNoStop() {
        const view = makeView([])
        const reached = []
        for (let i = 0; i < 3; ++i) {
            keyClick(Qt.Key_Tab)
            reached.push(where())
        }
        compare(reached, ["crumb0", "measureAgain", "item0"])
    }

    function test_screenReaderNames() {
        const view = makeView(["Users", "ann"])
        const names = {
            crumb0: ["Data", Accessible.Button], crumb2: ["ann", Accessible.Button],
            measureAgain: ["Measure again", Accessible.Button],
            centre: ["ann, 240 GB, Back", Accessible.Button],
            item0: ["Movies, 120 GB", Accessible.ListItem], item1: ["Music, 60 GB", Accessible.ListItem]
        }
        for (const stop in names) {
            const item = findChild(view, stop)
            compare(item.Accessible.name, names[stop][0], stop)
            compare(item.Accessible.role, names[stop][1], stop)
        }
        compare(findChild(view, "item0").Accessible.description, "Folder")
        compare(findChild(view, "item1").Accessible.description, "")
    }

    function test_theArrowsMoveAlongTheListAndTheChartFollows() {
        const view = makeView(["Users", "ann"])
        const chart = findChild(view, "chart")
        tabTo("item0")
        compare(chart.hover, "Movies")
        const moves = [
            [Qt.Key_Down, "item1", "Music"], [Qt.Key_Down, "item2", "Documents"], [Qt.Key_Down, "item3", "Other items"],
            // The last row stays the last.
            [Qt.Key_Down, "item3", "Other items"],
            [Qt.Key_Up, "item2", "Documents"]
        ]
        for (const move of moves) {
            keyClick(move[0])
            compare(where(), move[1])
            verify(focused().visualFocus)
            verify(ringShown(focused()))
            compare(chart.hover, move[2])
        }
        // The row the keyboard left shows no ring.
        verify(!ringShown(findChild(view, "item3")))
        // Tab leaves the list and comes back to the same row.
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "centre")
        compare(chart.hover, "")
        keyClick(Qt.Key_Tab)
        compare(where(), "item2")
    }

    function test_intoAndOutOfFolders() {
        const view = makeView(["Users", "ann"])
        const chart = findChild(view, "chart")
        tabTo("item0")
        keyClick(Qt.Key_Down)
        // Music is no folder: Return and Right leave it where it is.
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Right)
        compare(AppState.storagePath, ["Users", "ann"])
        compare(where(), "item1")
        keyClick(Qt.Key_Down)
        const steps = [
            [Qt.Key_Return, ["Users", "ann", "Documents"], "item0", "Taxes"],
            [Qt.Key_Left, ["Users", "ann"], "item2", "Documents"],
            [Qt.Key_Backspace, ["Users"], "item0", "ann"],
            [Qt.Key_Right, ["Users", "ann"], "item0", "Movies"],
            [Qt.Key_Enter, ["Users", "ann", "Movies"], "item0", "Holiday.mov"],
            [Qt.Key_Backspace, ["Users", "ann"], "item0", "Movies"],
            [Qt.Key_Backspace, ["Users"], "item0", "ann"],
            [Qt.Key_Left, [], "item0", "Users"],
            // At the root there is nothing above.
            [Qt.Key_Left, [], "item0", "Users"],
            [Qt.Key_Down, [], "item1", "Applications"],
            [Qt.Key_Space, ["Applications"], "item0", "Editor"],
            [Qt.Key_Backspace, [], "item1", "Applications"]
        ]
        for (const step of steps) {
            keyClick(step[0])
            const said = "after key " + step[0] + " to " + step[1].join("/")
            compare(AppState.storagePath, step[1], said)
            compare(where(), step[2], said)
            verify(focused().visualFocus, said)
            compare(chart.hover, step[3], said)
        }
    }

    // Back from any row of any folder: the keyboard is on the folder just
    // left, in the folder above, and moves on from there.
    function test_backLandsOnTheFolderLeft_data() {
        return [
            { tag: "from ann's third row, by Left", into: ["Users", "ann"], downs: 2, key: Qt.Key_Left,
              path: ["Users"], lands: "item0", name: "ann", next: "item1" },
            { tag: "from ann's last row, by Backspace", into: ["Users", "ann"], downs: 3, key: Qt.Key_Backspace,
              path: ["Users"], lands: "item0", name: "ann", next: "item1" },
            { tag: "from a folder at the second row", into: ["Applications", "Games"], downs: 0,
              key: Qt.Key_Left, path: ["Applications"], lands: "item1", name: "Games", next: "item1" },
            { tag: "three folders deep", into: ["Users", "ann", "Documents"], downs: 1, key: Qt.Key_Backspace,
              path: ["Users", "ann"], lands: "item2", name: "Documents", next: "item3" },
            { tag: "to the root", into: ["Applications"], downs: 1, key: Qt.Key_Left, path: [], lands: "item1",
              name: "Applications", next: "item2" },
            // A folder alone in its folder: every row but the first leaves.
            { tag: "back to a folder of one", into: ["Users", "ann"], downs: 2, key: Qt.Key_Left, path: ["Users"],
              lands: "item0", name: "ann", next: "item0", trees: Trees.treesWithAnnAlone() },
        ]
    }

    function test_backLandsOnTheFolderLeft(data) {
        if (data.trees)
            storage.setMeasured(data.trees)
        const window = openInMainWindow([])
        const at = () => window.activeFocusItem?.objectName ?? "nothing"
        const chart = findChild(window.view, "chart")
        for (let i = 0; i < 10 && at() !== "item0"; ++i)
            keyClick(Qt.Key_Tab)
        compare(at(), "item0")
        // Into each folder by Return on its row, as a user would.
        for (const name of data.into) {
            while (chart.hover !== name) {
                const before = at()
                keyClick(Qt.Key_Down)
                verify(at() !== before, "no row " + name)
            }
            keyClick(Qt.Key_Return)
        }
        compare(AppState.storagePath, data.into)
        for (let i = 0; i < data.downs; ++i)
            keyClick(Qt.Key_Down)
        keyClick(data.key)
        compare(AppState.storagePath, data.path)
        compare(at(), data.lands)
        verify(ringShown(window.activeFocusItem))
        compare(chart.hover, data.name)
        // The list goes on from there.
        keyClick(Qt.Key_Down)
        compare(at(), data.next)
    }

    function test_theRowsMenuFromTheKeyboard_data() {
        return [
            { tag: "shift+F10, Return shows the file", key: Qt.Key_F10, modifiers: Qt.ShiftModifier,
              then: Qt.Key_Return, revealed: ["/r/Users/ann/Movies/Holiday.mov"] },
            { tag: "the menu key, Escape shows nothing", key: Qt.Key_Menu, modifiers: Qt.NoModifier,
              then: Qt.Key_Escape, revealed: [] },
        ]
    }

    function test_theRowsMenuFromTheKeyboard(data) {
        const view = makeView(["Users", "ann", "Movies"])
        tabTo("item0")
        keyClick(data.key, data.modifiers)
        const menu = findChild(view, "contextMenu")
        tryVerify(() => menu.opened)
        verifyInsideTheWindow(menu)
        // Its one item is lit: Return takes it.
        compare(menu.currentIndex, 0)
        keyClick(data.then)
        tryVerify(() => !menu.visible)
        compare(fixture.revealedPaths(), data.revealed)
        // The keyboard is back on the row.
        tryCompare(test, "focusedName", "item0")
        verify(focused().visualFocus)
        compare(AppState.storagePath, ["Users", "ann", "Movies"])
    }

    readonly property string focusedName: Window.activeFocusItem?.objectName ?? ""

    Component {
        id: windowComponent

        // As the main window holds the screen: a window whose content gets
        // the keyboard back itself when a menu closes.
        ApplicationWindow {
            property alias view: screen

            width: 764
            height: 668
            visible: true

            StorageMapView {
                id: screen

                anchors.fill: parent
            }
        }
    }

    // The screen in a window of its own, as the main window holds it, with
    // the keys going to that window.
    function openInMainWindow(path) {
        AppState.storagePath = path
        const window = createTemporaryObject(windowComponent, test)
        window.requestActivate()
        tryVerify(() => window.active)
        waitForRendering(window.contentItem)
        return window
    }

    // In the main window a closing menu hands the keyboard back before the
    // menu's own handler runs: the ring must show all the same.
    function test_theRingIsBackWhenTheMenuCloses_data() {
        return [
            { tag: "Escape", key: Qt.Key_Escape },
            { tag: "Return", key: Qt.Key_Return },
        ]
    }

    function test_theRingIsBackWhenTheMenuCloses(data) {
        const window = openInMainWindow(["Users", "ann", "Movies"])
        const row = findChild(window.view, "item0")
        for (let i = 0; i < 10 && !row.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(row.activeFocus)
        keyClick(Qt.Key_Menu)
        const menu = findChild(window.view, "contextMenu")
        tryVerify(() => menu.opened)
        keyClick(data.key)
        tryVerify(() => !menu.visible)
        tryVerify(() => row.activeFocus)
        verify(ringShown(row), "the ring is on the row the keyboard is back on")
    }

    // Whole, not squeezed to the room left at the edge.
    function verifyInsideTheWindow(menu) {
        compare(menu.width, menu.implicitWidth)
        const at = menu.parent.mapToItem(null, menu.x, menu.y)
        verify(at.x >= 0 && at.x + menu.width <= test.Window.width,
               "menu from " + at.x + " to " + (at.x + menu.width) + " in " + test.Window.width)
        verify(at.y >= 0 && at.y + menu.height <= test.Window.height,
               "menu from " + at.y + " to " + (at.y + menu.height) + " in " + test.Window.height)
    }

    // A right click on a row's right half, at the window's right edge.
    function test_theMenuNearTheRightEdgeStaysInside_data() {
        return [
            { tag: "the right half", row: 0, across: 0.6 },
            { tag: "near the right end", row: 0, across: 0.97 },
            { tag: "a lower row", row: 2, across: 0.9 },
        ]
    }

    function test_theMenuNearTheRightEdgeStaysInside(data) {
        compare(test.Window.width, 980)
        compare(test.Window.height, 668)
        const view = makeView(["Users", "ann"])
        const row = findChild(view, "item" + data.row)
        verify(row.mapToItem(null, row.width, 0).x > 950)
        mouseClick(row, row.width * data.across, row.height / 2, Qt.RightButton)
        const menu = findChild(view, "contextMenu")
        tryVerify(() => menu.opened)
        verifyInsideTheWindow(menu)
        // The click gave the row no keyboard focus.
        verify(!row.activeFocus)
        menu.close()
        tryVerify(() => !menu.visible)
    }

    function test_crumbsByKeys_data() {
        return [
            { tag: "the root, by Return", crumb: "crumb0", key: Qt.Key_Return, level: 0 },
            { tag: "the folded crumb, by Return", crumb: "crumbFold", key: Qt.Key_Return },
            { tag: "the folded crumb, by Space", crumb: "crumbFold", key: Qt.Key_Space },
        ]
    }

    // Seven folders deep with long names: the smallest window folds the middle.
    function test_crumbsByKeys(data) {
        const names = ["Users", "ann", "Library", "Application Support", "com.example.editor", "Workspace caches", "Blobs"]
        let node = { name: "inner", bytes: 300e9 }
        for (let i = names.length - 1; i >= 0; --i)
            node = { name: names[i], bytes: 300e9, children: [node] }
        storage.setMeasured([node])
        const view = makeView(names)
        const fold = findChild(view, "crumbFold")
        verify(fold !== null)
        compare(fold.Accessible.name, names[fold.parent.index - 1])
        const level = data.level ?? fold.parent.index
        tabTo(data.crumb)
        verify(ringShown(focused()))
        keyClick(data.key)
        compare(AppState.storagePath, names.slice(0, level))
        // The keyboard goes on from the crumb of the folder now in view.
        compare(where(), "crumb" + level)
        verify(focused().visualFocus)
    }

    function test_measureAndBackByKeys() {
        const view = makeView(["Users", "ann"])
        tabTo("centre")
        keyClick(Qt.Key_Return)
        compare(AppState.storagePath, ["Users"])
        keyClick(Qt.Key_Space)
        compare(AppState.storagePath, [])
        compare(where(), "centre")
        verify(ringShown(focused()))

        storage.setTrees(Trees.treesWithoutMovies())
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "measureAgain")
        verify(ringShown(focused()))
        keyClick(Qt.Key_Return)
        verify(AppState.isScanningStorage)
        verify(storage.finishMeasuring())
    }

    function test_aClickTakesNoRing_data() {
        return [
            { tag: "a row", stop: "item1" },
            { tag: "a folder's row", stop: "item0" },
            { tag: "a crumb", stop: "crumb1" },
            { tag: "the chart's middle", stop: "centre" },
        ]
    }

    function test_aClickTakesNoRing(data) {
        const view = makeView(["Users", "ann"])
        const item = findChild(view, data.stop)
        mouseClick(item, item.width / 2, item.height / 2)
        waitForRendering(view)
        for (const stop of ["item0", "item1", "crumb0", "crumb1", "centre", "measureAgain"]) {
            const other = findChild(view, stop)
            if (other)
                verify(!ringShown(other), stop)
        }
        verify(!focused() || !focused().visualFocus)
    }
}
