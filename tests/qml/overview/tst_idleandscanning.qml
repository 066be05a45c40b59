import QtQuick
import QtTest
import Tidwick

// The idle and scanning cards over a real AppState whose scanners the test
// holds and releases category by category.
TestCase {
    id: test

    name: "IdleAndScanning"
    width: 800
    height: 760
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        OverviewView {
            width: 764
            height: 720
        }
    }

    function init() {
        fixture.reset()
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function shownCard(view, name) {
        tryVerify(() => findChild(view, name) !== null && findChild(view, name).parent.opacity === 1, 3000, name)
        return findChild(view, name)
    }

    function startScanFromTheIdleCard(view) {
        const idle = shownCard(view, "idleCard")
        mouseClick(findChild(idle, "sweepButton"))
        return shownCard(view, "scanningCard")
    }

    function rowStatus(card, index) {
        return findChild(findChild(card, "categoryRow" + index), "status").text
    }

    function test_sweepStartsAScanAndSelectsTheOverview() {
        AppState.selection = 2
        const view = makeView()
        const card = startScanFromTheIdleCard(view)
        compare(AppState.scanPhase, 1)
        compare(AppState.selection, 0)
        verify(card !== null)
    }

    function test_returnOnTheIdleCardStartsAScan() {
        const view = makeView()
        shownCard(view, "idleCard")
        keyClick(Qt.Key_Return)
        compare(AppState.scanPhase, 1)
        shownCard(view, "scanningCard")
    }

    function test_rowsFinishOneByOne() {
        fixture.setScanResult("crumbs", [{ id: "cache", bytes: 300e6, safety: 0 }])
        fixture.setScanResult("downloads", [{ id: "installer", bytes: 200e6, safety: 2 }])
        fixture.setScanResult("developer", [{ id: "derived", bytes: 2.5e9, safety: 1 }])
        const view = makeView()
        const card = startScanFromTheIdleCard(view)
        const labels = ["System crumbs", "Developer files", "App leftovers", "Large & old files", "iPhone backups"]
        for (let i = 0; i < 5; ++i) {
            compare(findChild(findChild(card, "categoryRow" + i), "label").text, labels[i])
            compare(rowStatus(card, i), "Looking…")
            compare(findChild(findChild(card, "categoryRow" + i), "ring").opacity, 1)
        }
        compare(findChild(card, "runningTotal").text, "1 KB")
        compare(findChild(card, "progress").fraction, 0)

        fixture.openGate("developer")
        tryCompare(findChild(card, "categoryRow1"), "finished", true)
        compare(rowStatus(card, 1), "2.5 GB")
        compare(rowStatus(card, 0), "Looking…")
        compare(findChild(card, "runningTotal").text, "2.5 GB")
        tryCompare(findChild(findChild(card, "categoryRow1"), "check"), "opacity", 1)
        tryCompare(findChild(card, "progress"), "fraction", 0.2)

        fixture.openGate("crumbs")
        tryCompare(findChild(card, "categoryRow0"), "finished", true)
        compare(rowStatus(card, 0), "500 MB")
        compare(findChild(card, "runningTotal").text, "3.0 GB")
        tryCompare(findChild(card, "progress"), "fraction", 0.4)
    }

    function test_theBackupRowNeedsAccess() {
        fixture.setAccess(false)
        const view = makeView()
        const card = startScanFromTheIdleCard(view)
        // Without access the backups are not looked at: their row ends at once.
        tryCompare(findChild(card, "categoryRow4"), "finished", true)
        compare(rowStatus(card, 4), "Needs access")
        compare(rowStatus(card, 0), "Looking…")
    }

    function test_theLocationLineFollowsTheTicker() {
        const view = makeView()
        const card = startScanFromTheIdleCard(view)
        const location = findChild(card, "location")
        compare(location.text, AppState.scanLocation)
        const first = location.text
        tryVerify(() => location.text !== first, 3000, "the line moves on")
        compare(location.text, AppState.scanLocation)
    }

    function test_stopEndsTheScan_data() {
        return [
            { tag: "the Stop button", key: false },
            { tag: "Escape", key: true }
        ]
    }

    function test_stopEndsTheScan(data) {
        const view = makeView()
        const card = startScanFromTheIdleCard(view)
        if (data.key)
            keyClick(Qt.Key_Escape)
        else
            mouseClick(findChild(card, "stopButton"))
        // No scan has finished yet: back to the idle card.
        compare(AppState.scanPhase, 0)
        compare(AppState.finishedCategories.length, 0)
        shownCard(view, "idleCard")
    }

    function test_aScanThatFindsNothingEndsSpotless() {
        const view = makeView()
        startScanFromTheIdleCard(view)
        fixture.openGates()
        tryCompare(AppState, "scanPhase", 4, 5000)
        shownCard(view, "spotlessCard")
    }

    function test_aScanThatFindsSomethingEndsOnTheResults() {
        fixture.setScanResult("leftovers", [{ id: "old-app", bytes: 40e6, safety: 0 }])
        const view = makeView()
        startScanFromTheIdleCard(view)
        fixture.openGates()
        const results = shownCard(view, "scanResults")
        compare(findChild(results, "resultsTitle").text, "40 MB is safe to sweep right now")
    }

    function test_aLongPathIsShortenedInTheMiddle() {
        fixture.setPhase(1)
        fixture.setScanLocation("~/Library/Short")
        const view = makeView()
        const card = shownCard(view, "scanningCard")
        const location = findChild(card, "location")
        const height = card.height
        const width = card.width
        verify(!location.truncated)
        fixture.setScanLocation("~/" + "A very long folder name that goes on/".repeat(40) + "end")
        verify(location.truncated)
        compare(location.lineCount, 1)
        compare(card.height, height)
        compare(card.width, width)
        verify(location.width <= card.width)
    }
}
