import QtQuick
import QtTest
import Tidwick
import "qrc:/qt/qml/Tidwick/sweep/KeyMoves.js" as KeyMoves

// The review by keys alone: Tab through the rows in reading order, rows
// opened and closed from the keyboard, the arrows along the list, the way
// out to the sweep button, and what a screen reader is told.
SweepTestCase {
    id: test

    name: "Keyboard"

    function findSome() {
        fixture.setFindings("crumbs", [
            { id: "caches", name: "App caches", bytes: 2e6, safety: 0, explanation: "Copies apps keep.",
              reveal: "/Users/ann/Library/Caches" },
            { id: "logs", name: "Old logs", bytes: 1.5e6, safety: 1 }
        ])
        fixture.setFindings("backups", [{ id: "backup:ipad", name: "iPad", bytes: 8e6, safety: 2 }])
    }

    // Many rows, more than the list shows at once.
    function findMany() {
        const items = []
        for (let i = 0; i < 40; ++i)
            items.push({ id: "log" + i, name: "Log " + i, bytes: 1e6 + i, safety: 0 })
        fixture.setFindings("crumbs", items)
    }

    function focused() {
        return test.Window.activeFocusItem
    }

    // The id of the row holding the keyboard focus, and the stop's name.
    function where() {
        for (let at = focused(); at !== null; at = at.parent) {
            if (at.objectName.startsWith("item:") || at.objectName.startsWith("group:"))
                return at.objectName + "/" + focused().objectName
        }
        return focused() ? focused().objectName : "nothing"
    }

    function tabTo(stop, limit) {
        for (let i = 0; i < (limit ?? 30) && where() !== stop; ++i)
            keyClick(Qt.Key_Tab)
        compare(where(), stop)
    }

    function rowStops(view) {
        const stops = []
        const bands = ["group:System Crumbs", "item:caches", "item:logs", "group:iPhone Backups", "item:backup:ipad"]
        for (const band of bands) {
            for (const stop of part(view, band).stops())
                stops.push(band + "/" + stop.objectName)
        }
        return stops
    }

    function test_moves_data() {
        const rows = [["box", "line"], [], ["box", "line", "link"], ["line"]]
        const stopsAt = i => rows[i]
        return [
            { tag: "tab within a row", index: 0, at: 0, move: Qt.Key_Tab, expected: { index: 0, stop: 1 } },
            { tag: "tab past an empty row", index: 0, at: 1, move: Qt.Key_Tab, expected: { index: 2, stop: 0 } },
            { tag: "tab out at the end", index: 3, at: 0, move: Qt.Key_Tab, expected: null },
            { tag: "back into the last stop", index: 3, at: 0, move: Qt.Key_Backtab, expected: { index: 2, stop: 2 } },
            { tag: "back out at the start", index: 0, at: 0, move: Qt.Key_Backtab, expected: null },
            { tag: "down keeps the column", index: 0, at: 1, move: Qt.Key_Down, expected: { index: 2, stop: 1 } },
            { tag: "down to a row without it", index: 2, at: 0, move: Qt.Key_Down, preferred: "box",
              expected: { index: 3, stop: 0 } },
            { tag: "up stays at the top", index: 0, at: 0, move: Qt.Key_Up, expected: null },
            { tag: "entering from above", index: -1, at: 0, move: Qt.Key_Tab, expected: { index: 0, stop: 0 } },
            { tag: "entering from below", index: 4, at: 0, move: Qt.Key_Backtab, expected: { index: 3, stop: 0 } }
        ].map(row => Object.assign({ stopsAt: stopsAt, preferred: "line" }, row))
    }

    function test_moves(data) {
        compare(KeyMoves.target(4, data.index, data.at, data.move, data.stopsAt, data.preferred), data.expected)
    }

    function test_keysThatMove_data() {
        return [
            { tag: "tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, move: Qt.Key_Tab },
            { tag: "shift tab", key: Qt.Key_Tab, modifiers: Qt.ShiftModifier, move: Qt.Key_Backtab },
            { tag: "backtab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, move: Qt.Key_Backtab },
            { tag: "down", key: Qt.Key_Down, modifiers: Qt.NoModifier, move: Qt.Key_Down },
            { tag: "a shortcut", key: Qt.Key_Tab, modifiers: Qt.ControlModifier, move: 0 },
            { tag: "another key", key: Qt.Key_Space, modifiers: Qt.NoModifier, move: 0 }
        ]
    }

    function test_keysThatMove(data) {
        compare(KeyMoves.moveOf(data.key, data.modifiers), data.move)
    }

    function test_tabWalksTheRowsInReadingOrder() {
        findSome()
        const view = makeView()
        const expected = rowStops(view)
        verify(expected.includes("item:caches/mainLine"))
        tabTo(expected[0])
        const seen = [where()]
        for (let i = 1; i < expected.length; ++i) {
            keyClick(Qt.Key_Tab)
            seen.push(where())
        }
        compare(seen, expected)
        // Past the last row to the sweep button, once something is ticked.
        AppState.sweepSelection = ["logs"]
        keyClick(Qt.Key_Tab)
        compare(focused(), button(view))
        // And back into the last row.
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), expected[expected.length - 1])
        for (let i = expected.length - 2; i >= 0; --i) {
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(where(), expected[i])
        }
    }

    function test_theKeysOpenAndCloseARow_data() {
        return [
            { tag: "return", open: Qt.Key_Return, close: Qt.Key_Return },
            { tag: "space", open: Qt.Key_Space, close: Qt.Key_Space },
            { tag: "arrows", open: Qt.Key_Right, close: Qt.Key_Left }
        ]
    }

    function test_theKeysOpenAndCloseARow(data) {
        findSome()
        const view = makeView()
        const row = itemRow(view, "caches")
        tabTo("item:caches/mainLine")
        const line = focused()
        verify(!line.Accessible.checked)
        keyClick(data.open)
        compare(AppState.expandedSweepItems, ["caches"])
        verify(line.Accessible.checked)
        tryCompare(row, "openness", 1)
        // Opening twice by the arrow keeps it open.
        if (data.open === Qt.Key_Right) {
            keyClick(Qt.Key_Right)
            compare(AppState.expandedSweepItems, ["caches"])
        }
        compare(AppState.sweepSelection, [])
        // The opened row's link is the next stop and works with Return.
        keyClick(Qt.Key_Tab)
        compare(where(), "item:caches/reveal")
        keyClick(Qt.Key_Return)
        compare(fixture.revealedPaths(), ["/Users/ann/Library/Caches"])
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(focused(), line)
        keyClick(data.close)
        compare(AppState.expandedSweepItems, [])
        verify(!line.Accessible.checked)
        if (data.close === Qt.Key_Left) {
            keyClick(Qt.Key_Left)
            compare(AppState.expandedSweepItems, [])
        }
    }

    function test_theFocusRingFollowsTheKeyboard() {
        findSome()
        const view = makeView()
        const ring = findChild(itemRow(view, "caches"), "focusRing")
        verify(!ring.visible)
        tabTo("item:caches/mainLine")
        verify(ring.visible)
        compare(ring.border.color, Color.accent)
        keyClick(Qt.Key_Down)
        verify(!ring.visible)
        verify(findChild(itemRow(view, "logs"), "focusRing").visible)
    }

    function test_theArrowsMoveAlongALongList() {
        findMany()
        const view = makeView()
        const list = part(view, "sweepList")
        tabTo("item:log0/mainLine")
        for (let i = 1; i < 40; ++i) {
            keyClick(Qt.Key_Down)
            compare(where(), "item:log" + i + "/mainLine")
        }
        // The last row came into view on the way.
        const last = itemRow(view, "log39")
        const bottom = last.mapToItem(list, 0, last.height).y
        verify(bottom <= list.height - list.bottomMargin + 1, bottom)
        keyClick(Qt.Key_Down)
        compare(where(), "item:log39/mainLine")
        keyClick(Qt.Key_Up)
        compare(where(), "item:log38/mainLine")
        // Tab leaves for the button and Shift+Tab comes back to the end, not
        // to whichever row the list made first.
        AppState.sweepSelection = ["log3"]
        keyClick(Qt.Key_Tab)
        compare(where(), "item:log39/itemCheck")
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Tab)
        compare(focused(), button(view))
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "item:log39/mainLine")
    }

    // Down stops on every group's box on the way, from a row's line or its
    // box, also on rows the list has still to make: here the window grows
    // just before, and the list makes its new rows when next polished.
    function test_downStopsOnEveryGroupsBox_data() {
        return [
            { tag: "from the lines", from: "item:caches/mainLine", stop: "mainLine" },
            { tag: "from the boxes", from: "item:caches/itemCheck", stop: "itemCheck" },
        ]
    }

    function test_downStopsOnEveryGroupsBox(data) {
        fixture.setFindings("crumbs", [{ id: "caches", bytes: 9e6, safety: 0 }, { id: "logs", bytes: 8e6, safety: 1 }])
        fixture.setFindings("downloads", [{ id: "dl:installers", bytes: 7e6, safety: 2 },
                                          { id: "dl:mail", bytes: 6e6, safety: 2 }])
        fixture.setFindings("leftovers", [{ id: "leftover:spotify", bytes: 5e6, safety: 0 }])
        fixture.setFindings("backups", [{ id: "backup:phone", bytes: 4e6, safety: 2 }])
        const view = makeView()
        view.height = 240
        waitForRendering(view)
        tabTo(data.from)
        view.height = 680
        const expected = ["item:logs/" + data.stop, "group:Downloads/groupCheck", "item:dl:installers/" + data.stop,
                          "item:dl:mail/" + data.stop, "group:App Leftovers/groupCheck",
                          "item:leftover:spotify/" + data.stop, "group:iPhone Backups/groupCheck",
                          "item:backup:phone/" + data.stop]
        const reached = []
        for (let i = 0; i < expected.length; ++i) {
            keyClick(Qt.Key_Down)
            reached.push(where())
        }
        compare(reached, expected)
        const back = []
        for (let i = expected.length - 2; i >= 0; --i) {
            keyClick(Qt.Key_Up)
            back.push(where())
        }
        compare(back, expected.slice(0, -1).reverse())
    }

    function test_whatAScreenReaderIsTold() {
        findSome()
        const view = makeView()
        tabTo("item:logs/mainLine")
        const line = focused()
        compare(line.Accessible.role, Accessible.Button)
        compare(line.Accessible.name, "Old logs, 2 MB")
        verify(line.Accessible.focusable)
        verify(line.Accessible.checkable)
        verify(!line.Accessible.checked)
        const box = findChild(itemRow(view, "logs"), "itemCheck")
        compare(box.Accessible.role, Accessible.CheckBox)
        compare(box.Accessible.name, "Old logs")
        const group = findChild(groupCard(view, "System Crumbs"), "groupCheck")
        compare(group.Accessible.name, "System Crumbs")
    }

    Component {
        id: mainComponent

        MainView {
            width: 980
            height: 668

            // What the menu bar's commands do to the page.
            Shortcut {
                sequence: "Ctrl+Shift+S"
                onActivated: AppState.selection = SidebarItem.Sweep
            }

            Shortcut {
                sequence: "Ctrl+1"
                onActivated: AppState.selection = SidebarItem.Overview
            }
        }
    }

    function ringOn(item) {
        return item !== null && item.activeFocus && findChild(item, "focusRing").visible
    }

    // The page changed by a command while the keyboard is in the sidebar:
    // the keyboard, and its ring, go to the new page's row.
    function test_theSidebarFollowsThePageACommandShows() {
        fixture.setScannedNow()
        AppState.selection = SidebarItem.Overview
        const main = createTemporaryObject(mainComponent, test)
        waitForRendering(main)
        keyClick(Qt.Key_Tab)
        const overview = findChild(main, "row" + SidebarItem.Overview)
        verify(ringOn(overview))
        keyClick(Qt.Key_S, Qt.ControlModifier | Qt.ShiftModifier)
        compare(AppState.selection, SidebarItem.Sweep)
        const sweep = findChild(main, "row" + SidebarItem.Sweep)
        verify(ringOn(sweep), "the ring is on the shown page's row")
        verify(!findChild(overview, "focusRing").visible)
        // Down from there, and back by the other command.
        keyClick(Qt.Key_Down)
        verify(ringOn(findChild(main, "row" + SidebarItem.Developer)))
        keyClick(Qt.Key_1, Qt.ControlModifier)
        verify(ringOn(overview))
    }

    // A sweep leaves the page for the overview, and the keyboard that was on
    // the page goes with it to the success card's main action, "Done": with
    // its ring after a sweep by keys (Shift+Tab from the review's start to
    // the sweep button), without it after a click on the button. Either way
    // Return is "Done", never "Open Trash", and on the results card that
    // follows, "Review & Sweep", never "Scan Again".
    function test_aSweepEndsWithReturnOnTheCardsMainAction_data() {
        return [
            { tag: "by keys", click: false },
            { tag: "after a click", click: true },
        ]
    }

    function test_aSweepEndsWithReturnOnTheCardsMainAction(data) {
        fixture.setFindings("leftovers", [{ id: "kept", name: "Old app", bytes: 10000, safety: 2 }])
        fixture.setSweepableFindings([{ id: "a", bytes: 20000, safety: 0 }])
        fixture.setScannedNow()
        AppState.selection = SidebarItem.Sweep
        const main = createTemporaryObject(mainComponent, test)
        waitForRendering(main)
        tryVerify(() => findChild(main, "sweepButton") !== null && findChild(main, "sweepButton").enabled)
        const sweepButton = findChild(main, "sweepButton")
        // The keyboard on the review's first stop, then back round to the button.
        const page = findChild(main, "screen")
        const onPage = () => {
            for (let at = focused(); at !== null; at = at.parent) {
                if (at === page)
                    return true
            }
            return false
        }
        for (let i = 0; i < 5 && !onPage(); ++i)
            keyClick(Qt.Key_Tab)
        verify(onPage())
        if (data.click) {
            mouseClick(sweepButton)
        } else {
            for (let i = 0; i < 20 && focused() !== sweepButton; ++i)
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            compare(focused(), sweepButton)
            keyClick(Qt.Key_Return)
        }
        tryCompare(AppState, "scanPhase", ScanPhase.Success)
        compare(AppState.selection, SidebarItem.Overview)
        const card = findChild(main, "successCard")
        const done = findChild(card, "done")
        const openTrash = findChild(card, "openTrash")
        tryVerify(() => done.activeFocus, 3000, "the success card's main action has the keyboard")
        verify(openTrash.visible)
        compare(ringOn(done), !data.click)
        verify(!findChild(openTrash, "focusRing").visible)
        keyClick(Qt.Key_Return)
        compare(fixture.openedURLs(), [], "the Trash stays shut")
        compare(AppState.scanPhase, ScanPhase.Done, "Return was Done")

        const results = findChild(main, "scanResults")
        const review = findChild(results, "reviewAndSweep")
        tryVerify(() => review.activeFocus, 3000, "the results card's main action has the keyboard")
        compare(ringOn(review), !data.click)
        keyClick(Qt.Key_Return)
        compare(AppState.selection, SidebarItem.Sweep, "Return was Review & Sweep")
        compare(AppState.scanPhase, ScanPhase.Done, "no new scan")
    }

    // Reach, tick, untick, choose a preset and sweep, by keys alone.
    function test_aWholeSweepByKeys() {
        fixture.setSweepableFindings([{ id: "a", bytes: 20000, safety: 0 },
                                      { id: "b", bytes: 30000, safety: 0 },
                                      { id: "kept", bytes: 10000, safety: 2 }])
        const view = makeView()
        AppState.sweepPreset = SweepPreset.Nothing
        compare(AppState.sweepSelection, [])
        const rows = part(view, "sweepList")
        tabTo("item:a/itemCheck")
        keyClick(Qt.Key_Space)
        compare(AppState.sweepSelection, ["a"])
        keyClick(Qt.Key_Down)
        compare(where(), "item:b/itemCheck")
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Space)
        compare(AppState.sweepSelection, ["b"])
        // Back out of the list to the presets, and "All" chosen from there.
        while (test.holds(rows, focused()))
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(focused().objectName, "segment2")
        keyClick(Qt.Key_Left)
        compare(focused().objectName, "segment1")
        keyClick(Qt.Key_Space)
        compare(AppState.sweepPreset, SweepPreset.All)
        compare(AppState.sweepSelection.length, 3)
        // Forward through every row to the button, which Return presses.
        tabTo("sweepButton")
        keyClick(Qt.Key_Return)
        tryCompare(AppState, "scanPhase", ScanPhase.Success)
        compare(fixture.trashedPaths().length, 3)
    }

    function holds(ancestor, item) {
        for (let at = item; at !== null; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }
}
