import QtQuick
import QtTest
import Tidwick
import "qrc:/qt/qml/Tidwick/uninstaller/GridMoves.js" as GridMoves

// The uninstaller by keys alone: Tab through the header, the grid and the
// chosen application's panel; the arrows along the grid, Return and Space
// choosing; the quit confirmation; and what a screen reader is told.
TestCase {
    id: test

    name: "UninstallerKeyboard"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        UninstallerView {
            width: 960
            height: 680
        }
    }

    function init() {
        // A control that loses its Tab stop while it holds the keyboard is a fault.
        failOnWarning(/Cannot set activeFocusOnTab/)
        uninstaller.reset()
    }

    // Seven applications, the largest first: two rows of four and three.
    function seven() {
        const names = ["Apricot", "Banana", "Cherry", "Damson", "Elder", "Fig", "Grape"]
        const bundles = names.map((name, i) => uninstaller.addApp({
            name: name, bytes: (10 - i) * 1000000, daysAgo: i,
            parts: [{ kind: "Caches", bytes: 40000 }, { kind: "Preferences", bytes: 2000 }] }))
        uninstaller.listApps()
        return bundles
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        tryVerify(() => view.complete)
        tryCompare(findChild(view, "tileGrid"), "count", 7)
        view.forceActiveFocus()
        return view
    }

    function focused() {
        return test.Window.activeFocusItem
    }

    function where() {
        const item = focused()
        if (!item)
            return "nothing"
        return item.objectName === "appTile" ? "tile:" + item.name : item.objectName
    }

    function tabTo(stop) {
        for (let i = 0; i < 30 && where() !== stop; ++i)
            keyClick(Qt.Key_Tab)
        compare(where(), stop)
    }

    function chosen() {
        return AppState.selectedApp?.name ?? ""
    }

    function test_moves_data() {
        // Eight tiles, five to a row: 0 1 2 3 4 / 5 6 7.
        return [
            { tag: "right", key: Qt.Key_Right, index: 0, expected: 1 },
            { tag: "right at a row's end", key: Qt.Key_Right, index: 4, expected: -1 },
            { tag: "right at the last tile", key: Qt.Key_Right, index: 7, expected: -1 },
            { tag: "left", key: Qt.Key_Left, index: 6, expected: 5 },
            { tag: "left at a row's start", key: Qt.Key_Left, index: 5, expected: -1 },
            { tag: "down a row", key: Qt.Key_Down, index: 1, expected: 6 },
            { tag: "down to a short last row", key: Qt.Key_Down, index: 3, expected: 7 },
            { tag: "down on the last row", key: Qt.Key_Down, index: 6, expected: -1 },
            { tag: "up a row", key: Qt.Key_Up, index: 7, expected: 2 },
            { tag: "up on the first row", key: Qt.Key_Up, index: 2, expected: -1 },
            { tag: "home", key: Qt.Key_Home, index: 6, expected: 0 },
            { tag: "end", key: Qt.Key_End, index: 1, expected: 7 },
            { tag: "a shortcut", key: Qt.Key_Right, index: 0, modifiers: Qt.ControlModifier, expected: -1 },
            { tag: "another key", key: Qt.Key_A, index: 0, expected: -1 },
        ]
    }

    function test_moves(data) {
        compare(GridMoves.target(data.key, data.modifiers ?? Qt.NoModifier, data.index, 8, 5), data.expected)
        compare(GridMoves.target(Qt.Key_Down, Qt.NoModifier, 0, 0, 5), -1)
    }

    function test_tabGoesThroughTheScreenInReadingOrder() {
        seven()
        const view = makeView()
        compare(findChild(view, "appGrid").columns, 4)
        const order = ["rescanButton", "segment0", "segment1", "segment2", "searchInput", "tile:Apricot",
                       "check", "check", "check", "removeButton"]
        const reached = []
        for (let i = 0; i < order.length; ++i) {
            keyClick(Qt.Key_Tab)
            reached.push(where())
        }
        compare(reached, order)
        for (let i = order.length - 2; i >= 0; --i) {
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(where(), order[i])
        }
    }

    function test_theGridByKeys() {
        seven()
        const view = makeView()
        tabTo("tile:Apricot")
        compare(chosen(), "Apricot")
        verify(findChild(focused(), "focusRing").visible)
        compare(focused().Accessible.name, "Apricot, 10 MB")
        verify(focused().Accessible.selected)
        const steps = [
            // The arrows move the keyboard; Return and Space choose.
            [Qt.Key_Right, "tile:Banana", "Apricot"],
            [Qt.Key_Return, "tile:Banana", "Banana"],
            [Qt.Key_Down, "tile:Fig", "Banana"],
            [Qt.Key_Down, "tile:Fig", "Banana"],
            [Qt.Key_Right, "tile:Grape", "Banana"],
            [Qt.Key_Space, "tile:Grape", "Grape"],
            [Qt.Key_Up, "tile:Cherry", "Grape"],
            [Qt.Key_Right, "tile:Damson", "Grape"],
            [Qt.Key_Right, "tile:Damson", "Grape"],
            // Down into the short last row lands on its last tile.
            [Qt.Key_Down, "tile:Grape", "Grape"],
            [Qt.Key_Home, "tile:Apricot", "Grape"],
            [Qt.Key_Enter, "tile:Apricot", "Apricot"],
            [Qt.Key_End, "tile:Grape", "Apricot"],
        ]
        for (const step of steps) {
            keyClick(step[0])
            compare(where(), step[1])
            compare(chosen(), step[2], step[1])
            verify(findChild(focused(), "focusRing").visible)
        }
        keyClick(Qt.Key_Space)
        compare(findChild(findChild(view, "detailPanel"), "name").text, "Grape")
        // The keyboard leaves the grid and comes back to its tile.
        keyClick(Qt.Key_Tab)
        compare(where(), "check")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "tile:Grape")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "searchInput")
    }

    function test_searchAndOrderByKeys() {
        seven()
        const view = makeView()
        tabTo("searchInput")
        verify(findChild(findChild(view, "searchField"), "focusRing").visible)
        keyClick("g")
        keyClick("r")
        compare(AppState.appQuery, "gr")
        tryCompare(findChild(view, "tileGrid"), "count", 1)
        keyClick(Qt.Key_Tab)
        compare(where(), "tile:Grape")
        keyClick(Qt.Key_Return)
        compare(chosen(), "Grape")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        // Escape clears the search.
        keyClick(Qt.Key_Escape)
        compare(AppState.appQuery, "")
        tryCompare(findChild(view, "tileGrid"), "count", 7)
        // The order: Name by Return.
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "segment2")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "segment1")
        keyClick(Qt.Key_Return)
        compare(AppState.appSort, AppSort.Name)
    }

    function test_partsAndTheButtonByKeys() {
        const bundles = seven()
        uninstaller.setRunning(bundles[0], true)
        const view = makeView()
        const panel = findChild(view, "detailPanel")
        tabTo("tile:Apricot")
        keyClick(Qt.Key_Tab)
        compare(where(), "check")
        // Ticking remakes the rows; the keyboard stays on the box.
        const before = AppState.removalText
        keyClick(Qt.Key_Space)
        verify(AppState.removalText !== before)
        compare(where(), "check")
        verify(focused().visualFocus)
        keyClick(Qt.Key_Space)
        compare(AppState.removalText, before)
        compare(where(), "check")
        tabTo("removeButton")
        tryVerify(() => AppState.selectedAppRunning)
        keyClick(Qt.Key_Return)
        const dialog = findChild(panel, "quitConfirmation")
        tryVerify(() => dialog.opened)
        // The keyboard starts on Cancel, and comes back to the button after.
        verify(findChild(dialog.contentItem, "cancelButton").activeFocus)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
        tryVerify(() => findChild(panel, "removeButton").activeFocus)
        verify(uninstaller.exists(bundles[0]))
        compare(uninstaller.quitRequests(), [])
    }

    // The tile holding the keyboard leaves with its application: the keyboard,
    // ring and all, is on the tile now in its place; from the last tile, on
    // the one before.
    function test_theKeyboardStaysInTheGridWhenItsTileLeaves_data() {
        return [
            { tag: "a middle tile", downs: 0, rights: 2, lands: "tile:Damson" },
            { tag: "the last tile", downs: 1, rights: 2, lands: "tile:Fig" },
        ]
    }

    function test_theKeyboardStaysInTheGridWhenItsTileLeaves(data) {
        const bundles = seven()
        const view = makeView()
        tabTo("tile:Apricot")
        for (let i = 0; i < data.downs; ++i)
            keyClick(Qt.Key_Down)
        for (let i = 0; i < data.rights; ++i)
            keyClick(Qt.Key_Right)
        const leaving = focused().name
        keyClick(Qt.Key_Return)
        compare(chosen(), leaving)
        AppState.uninstallApp(AppState.selectedApp.path)
        tryVerify(() => !uninstaller.exists(bundles[["Apricot", "Banana", "Cherry", "Damson", "Elder", "Fig",
                                                       "Grape"].indexOf(leaving)]))
        tryCompare(test, "whereNow", data.lands)
        verify(findChild(focused(), "focusRing").visible)
        keyClick(Qt.Key_Left)
        verify(where() !== data.lands, "the arrows go on from there")
    }

    readonly property string whereNow: Window.activeFocusItem ? where() : "nothing"

    // An uninstall by keys ends on the grid, ring and all, at the tile now
    // chosen: the button would act on an application the user never chose
    // (or on the rest of the one just cleaned), and one more Return, or a
    // key held down, would remove it.
    function test_anUninstallByKeysEndsOnTheGrid_data() {
        return [
            { tag: "the whole application", lands: "tile:Apricot", chosen: "Apricot", gone: true },
            { tag: "after quitting it", running: true, lands: "tile:Apricot", chosen: "Apricot", gone: true },
            { tag: "its leftovers only", untickBundle: true, lands: "tile:Cherry", chosen: "Cherry", gone: false },
        ]
    }

    function test_anUninstallByKeysEndsOnTheGrid(data) {
        const bundles = seven()
        if (data.running)
            uninstaller.setRunning(bundles[2], true)
        const view = makeView()
        tabTo("tile:Apricot")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(chosen(), "Cherry")
        if (data.untickBundle) {
            tabTo("check")
            keyClick(Qt.Key_Space)
            verify(!AppState.selectedApp.removesWholeApp)
        }
        tabTo("removeButton")
        if (data.running)
            tryVerify(() => AppState.selectedAppRunning)
        keyClick(Qt.Key_Return)
        if (data.running) {
            const dialog = findChild(findChild(view, "detailPanel"), "quitConfirmation")
            tryVerify(() => dialog.opened)
            keyClick(Qt.Key_Tab)
            compare(where(), "quitButton")
            keyClick(Qt.Key_Return)
            uninstaller.setRunning(bundles[2], false)
        }
        tryVerify(() => AppState.uninstallResult !== undefined)
        tryCompare(AppState, "isUninstalling", false)
        compare(!uninstaller.exists(bundles[2]), data.gone)
        compare(chosen(), data.chosen)
        tryCompare(test, "whereNow", data.lands)
        verify(findChild(focused(), "focusRing").visible)
        // A second Return chooses the tile; nothing else is removed.
        keyClick(Qt.Key_Return)
        wait(0)
        compare(AppState.isUninstalling, false)
        for (let i = 0; i < bundles.length; ++i)
            compare(uninstaller.exists(bundles[i]), i !== 2 || !data.gone, bundles[i])
    }

    function test_aClickChoosesWithoutARing() {
        seven()
        const view = makeView()
        const grid = findChild(view, "tileGrid")
        grid.positionViewAtIndex(2, GridView.Contain)
        const tile = grid.itemAtIndex(2).children[0]
        mouseClick(tile)
        compare(chosen(), "Cherry")
        verify(!tile.activeFocus)
        verify(!findChild(tile, "focusRing").visible)
        // The keyboard enters the grid at the chosen tile.
        tabTo("tile:Cherry")
    }
}
