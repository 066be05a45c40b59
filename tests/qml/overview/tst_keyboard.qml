import QtQuick
import QtTest
import Tidwick

// The main view and the overview by keys alone, over a real AppState: the
// sidebar is one Tab stop whose rows move with the arrow keys, and every
// control of the overview is reached with Tab and worked with Space or Return.
TestCase {
    id: test

    name: "OverviewKeyboard"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Component {
        id: mainComponent

        MainView {
            width: 980
            height: 668
        }
    }

    Component {
        id: overviewComponent

        OverviewView {
            width: 764
            height: 420
        }
    }

    function init() {
        // A control that loses its Tab stop while it holds the keyboard is a fault.
        failOnWarning(/Cannot set activeFocusOnTab/)
        fixture.reset()
    }

    function make(component) {
        const view = createTemporaryObject(component, test)
        waitForRendering(view)
        return view
    }

    function row(view, item) {
        return findChild(view, "row" + item)
    }

    function ringShows(item) {
        return item.activeFocus && findChild(item, "focusRing").visible
    }

    // The overview's card of `name` once it alone is shown.
    function shownCard(view, name) {
        tryVerify(() => findChild(view, name) !== null && findChild(view, name).parent.opacity === 1, 3000,
                  name + " shows")
        return findChild(view, name)
    }

    function test_theSidebarMovesWithArrowsAndChoosesWithKeys() {
        const view = make(mainComponent)
        compare(AppState.selection, SidebarItem.Overview)
        keyClick(Qt.Key_Tab)
        verify(ringShows(row(view, SidebarItem.Overview)), "Tab lands on the shown page's row")

        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        verify(ringShows(row(view, SidebarItem.Developer)))
        compare(AppState.selection, SidebarItem.Overview, "arrows move, they do not choose")
        keyClick(Qt.Key_Up)
        verify(ringShows(row(view, SidebarItem.Sweep)))
        keyClick(Qt.Key_Return)
        compare(AppState.selection, SidebarItem.Sweep)
        verify(row(view, SidebarItem.Sweep).activeFocus, "the keyboard stays on the chosen row")

        // Down past the scrolling rows reaches Settings at the foot, and stops there.
        for (let i = 0; i < 7; ++i)
            keyClick(Qt.Key_Down)
        verify(ringShows(row(view, SidebarItem.Settings)))
        keyClick(Qt.Key_Up)
        verify(row(view, SidebarItem.Large).activeFocus)
        for (let i = 0; i < 7; ++i)
            keyClick(Qt.Key_Up)
        verify(row(view, SidebarItem.Overview).activeFocus, "Up stops at the first row")
        keyClick(Qt.Key_Space)
        compare(AppState.selection, SidebarItem.Overview)
    }

    function test_tabLeavesTheSidebarWhicheverRowHasTheKeyboard_data() {
        return [
            { tag: "from the shown row", downs: 0 },
            { tag: "from a row below it", downs: 3 },
            { tag: "from settings", downs: 6 }
        ]
    }

    function test_tabLeavesTheSidebarWhicheverRowHasTheKeyboard(data) {
        const view = make(mainComponent)
        const sweep = shownCard(view, "idleCard")
        keyClick(Qt.Key_Tab)
        for (let i = 0; i < data.downs; ++i)
            keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Tab)
        const button = findChild(sweep, "sweepButton")
        verify(ringShows(button), "Tab goes on to the overview's first control")
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(ringShows(row(view, SidebarItem.Overview)), "Shift+Tab comes back to the shown page's row")
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(!row(view, SidebarItem.Sweep).activeFocus && !row(view, SidebarItem.Developer).activeFocus,
               "the other rows are no Tab stops")
    }

    function test_theSidebarTellsScreenReadersWhichRowIsShown() {
        const view = make(mainComponent)
        const overview = row(view, SidebarItem.Overview)
        const sweep = row(view, SidebarItem.Sweep)
        compare(overview.Accessible.name, "Overview")
        compare(overview.Accessible.role, Accessible.ListItem)
        compare(overview.Accessible.selected, true)
        compare(sweep.Accessible.selected, false)
        AppState.selection = SidebarItem.Sweep
        compare(overview.Accessible.selected, false)
        compare(sweep.Accessible.selected, true)
    }

    function test_theIdleCardStartsAndStopsAScanByKeys() {
        const view = make(overviewComponent)
        const idle = shownCard(view, "idleCard")
        keyClick(Qt.Key_Tab)
        verify(ringShows(findChild(idle, "sweepButton")))
        keyClick(Qt.Key_Space)
        compare(AppState.scanPhase, 1)
        const scanning = shownCard(view, "scanningCard")
        keyClick(Qt.Key_Tab)
        const stop = findChild(scanning, "stopButton")
        verify(ringShows(stop))
        keyClick(Qt.Key_Space)
        verify(AppState.scanPhase !== 1, "Space on Stop stops the scan")
    }

    // 380 MB ready of 3,780 MB found, so every card has something to open.
    function findSomething() {
        fixture.setFound("crumbs", [{ id: "cache", bytes: 300e6, safety: 0 }, { id: "log", bytes: 200e6, safety: 2 }])
        fixture.setFound("leftovers", [{ id: "old-app", bytes: 80e6, safety: 0 }])
        fixture.setFound("developer", [{ id: "derived", bytes: 1.2e9, safety: 1 }])
        fixture.setLargeFiles([{ bytes: 2e9, days: 400 }, { bytes: 5e9, days: 30 }])
        fixture.setPhase(2)
    }

    function test_theResultsInReadingOrderScrollIntoView() {
        findSomething()
        const view = make(overviewComponent)
        const results = shownCard(view, "scanResults")
        verify(results.contentHeight > results.height, "the fixture needs a results card that scrolls")
        const stops = ["scanAgain", "reviewAndSweep", "categoryCard0", "categoryCard1", "categoryCard2",
                       "categoryCard3", "categoryCard4"].map(name => findChild(results, name))
        for (const stop of stops) {
            keyClick(Qt.Key_Tab)
            verify(ringShows(stop), stop.objectName + " is next")
            const top = stop.mapToItem(results, 0, 0).y
            verify(top >= 0 && top + stop.height <= results.height,
                   stop.objectName + " in view: " + top + " + " + stop.height + " of " + results.height)
        }
        for (let i = stops.length - 2; i >= 0; --i) {
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(stops[i].activeFocus, "back to " + stops[i].objectName)
        }
    }

    function test_keysOpenWhatTheFocusedControlOpens_data() {
        return [
            { tag: "developer card by space", stops: 4, key: Qt.Key_Space, selection: SidebarItem.Developer,
              phase: 2 },
            // Return on a focused control works it, not the review (the default button).
            { tag: "large files card by return", stops: 6, key: Qt.Key_Return, selection: SidebarItem.Large,
              phase: 2 },
            { tag: "scan again by return", stops: 1, key: Qt.Key_Return, selection: SidebarItem.Overview,
              phase: 1 },
            { tag: "review by enter", stops: 2, key: Qt.Key_Enter, selection: SidebarItem.Sweep, phase: 2 }
        ]
    }

    function test_keysOpenWhatTheFocusedControlOpens(data) {
        findSomething()
        const view = make(overviewComponent)
        shownCard(view, "scanResults")
        for (let i = 0; i < data.stops; ++i)
            keyClick(Qt.Key_Tab)
        keyClick(data.key)
        compare(AppState.selection, data.selection)
        compare(AppState.scanPhase, data.phase)
    }

    function holdsTheKeyboard(item) {
        for (let at = test.Window.activeFocusItem; at !== null; at = at.parent) {
            if (at === item)
                return true
        }
        return false
    }

    // The keyboard on another page, then a click on the sidebar's Overview
    // row: it comes to the results card's main action, without its ring, and
    // Return opens the review ("Scan Again" would stay on the overview).
    function test_returnOnTheResultsAfterAClickOnTheOverviewRow() {
        findSomething()
        AppState.selection = SidebarItem.Large
        const view = make(mainComponent)
        const page = findChild(view, "screen")
        for (let i = 0; i < 5 && !holdsTheKeyboard(page); ++i)
            keyClick(Qt.Key_Tab)
        verify(holdsTheKeyboard(page), "the keyboard on the large files")
        mouseClick(row(view, SidebarItem.Overview))
        compare(AppState.selection, SidebarItem.Overview)
        const results = shownCard(view, "scanResults")
        const review = findChild(results, "reviewAndSweep")
        tryVerify(() => review.activeFocus, 3000, "the keyboard on Review & Sweep")
        verify(!ringShows(review))
        verify(!findChild(findChild(results, "scanAgain"), "focusRing").visible)
        keyClick(Qt.Key_Return)
        compare(AppState.selection, SidebarItem.Sweep)
    }

    // A scan started by a click on "Sweep" that held the keyboard: "Stop"
    // gets it without its ring and Return stops nothing; the results then
    // hand it to "Review & Sweep", which Return opens.
    function test_returnAfterAClickStartsTheScanStopsNothing() {
        fixture.setScanResult("leftovers", [{ id: "old-app", bytes: 40e6, safety: 0 }])
        const view = make(overviewComponent)
        const idle = shownCard(view, "idleCard")
        const sweep = findChild(idle, "sweepButton")
        keyClick(Qt.Key_Tab)
        verify(ringShows(sweep))
        mouseClick(sweep)
        compare(AppState.scanPhase, 1)
        const stop = findChild(shownCard(view, "scanningCard"), "stopButton")
        tryVerify(() => stop.activeFocus, 3000, "the keyboard on Stop")
        verify(!findChild(stop, "focusRing").visible)
        keyClick(Qt.Key_Return)
        compare(AppState.scanPhase, 1, "the scan goes on")
        fixture.openGates()
        const results = shownCard(view, "scanResults")
        const review = findChild(results, "reviewAndSweep")
        tryVerify(() => review.activeFocus, 3000, "the keyboard on Review & Sweep")
        keyClick(Qt.Key_Return)
        compare(AppState.selection, SidebarItem.Sweep)
        compare(AppState.scanPhase, 2)
    }

    function test_returnOnAFocusedOpenTrashOpensTheTrash() {
        fixture.setSweepOutcome(12, true, "")
        const view = make(overviewComponent)
        const card = shownCard(view, "successCard")
        keyClick(Qt.Key_Tab)
        verify(ringShows(findChild(card, "openTrash")))
        keyClick(Qt.Key_Return)
        tryVerify(() => fixture.openedURLs().length === 1, 5000, "the Trash opens")
        compare(AppState.scanPhase, 3, "and the card stays: Return was not Done")
        keyClick(Qt.Key_Tab)
        verify(ringShows(findChild(card, "done")))
        keyClick(Qt.Key_Space)
        compare(AppState.scanPhase, 4)
    }
}
