import QtQuick
import QtTest
import Tidwick

// The screen before and during the first scan of the run, and after a scan
// that found nothing.
SweepTestCase {
    id: test

    name: "FirstScan"

    function test_openingBeforeAnyScanStartsOneHere() {
        const view = makeView(false)
        compare(AppState.scanPhase, ScanPhase.Scanning)
        compare(AppState.selection, SidebarItem.Sweep)
        const line = part(view, "stateLine")
        verify(line.visible)
        compare(part(view, "stateText").text, "Looking for things to sweep…")
        compare(part(view, "found").text, "1 KB found")
        verify(!part(view, "presets").enabled)
        compare(footerText(view, "count"), "0 items selected")
        compare(footerText(view, "size"), "1 KB")
        verify(!button(view).enabled)
    }

    function test_reopeningDuringTheScanStartsNothingNew() {
        fixture.setScanResult("leftovers", [{ id: "leftover:app", bytes: 5e6, safety: 0 }])
        makeView(false).destroy()
        fixture.openGate("leftovers")
        tryCompare(AppState, "finishedCategories", ["leftovers"])
        // A new scan would have emptied the finished categories.
        const view = makeView(false)
        compare(AppState.finishedCategories, ["leftovers"])
        compare(AppState.scanPhase, ScanPhase.Scanning)
        // The card of a finished category is there while the rest still runs.
        groupCard(view, "App Leftovers")
        verify(!part(view, "stateLine").visible)
    }

    function test_aFinishedScanThatFoundNothing() {
        const view = makeView(false)
        fixture.openGates()
        tryCompare(AppState, "scanPhase", ScanPhase.Empty)
        compare(part(view, "stateText").text, "Nothing to sweep right now.")
        compare(part(view, "found").text, "1 KB found")
        verify(!part(view, "presets").enabled)
        compare(footerText(view, "count"), "0 items selected")
        verify(!button(view).enabled)
    }

    function test_aStoppedFirstScanStartsAgainOnReturn() {
        makeView(false).destroy()
        AppState.stopScan()
        compare(AppState.scanPhase, ScanPhase.Idle)
        makeView(false)
        compare(AppState.scanPhase, ScanPhase.Scanning)
    }

    function test_afterAScanOpeningStartsNothing() {
        const view = makeView(true)
        compare(AppState.scanPhase, ScanPhase.Idle)
        compare(part(view, "stateText").text, "Nothing to sweep right now.")
    }
}
