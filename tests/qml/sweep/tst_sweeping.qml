import QtQuick
import QtTest
import Tidwick

// The sweep button: its words, when it can be pressed, and what a sweep
// leaves on the screen.
SweepTestCase {
    id: test

    name: "Sweeping"

    function test_theWordsFollowTheTrashSetting_data() {
        return [
            { tag: "to the Trash", trash: true, title: "Move to Trash",
              note: "Goes to the Trash. Nothing is permanently deleted." },
            { tag: "deleting", trash: false, title: "Delete",
              note: "Deleted right away. This can’t be undone." }
        ]
    }

    function test_theWordsFollowTheTrashSetting(data) {
        AppState.alwaysUseTrash = data.trash
        fixture.setSweepableFindings([{ id: "a", bytes: 20000, safety: 0 }])
        const view = makeView()
        compare(findChild(button(view), "title").text, data.title)
        compare(footerText(view, "note"), data.note)
    }

    function test_aSweepThatFreesSpaceLeavesForTheOverview() {
        fixture.setSweepableFindings([{ id: "a", bytes: 20000, safety: 0 },
                                      { id: "b", bytes: 30000, safety: 0 },
                                      { id: "kept", bytes: 10000, safety: 2 }])
        const view = makeView()
        mouseClick(findChild(itemRow(view, "b"), "itemCheck"))
        const history = fixture.historyCount()
        mouseClick(button(view))
        tryCompare(AppState, "scanPhase", ScanPhase.Success)
        compare(AppState.selection, SidebarItem.Overview)
        compare(fixture.trashedPaths().length, 1)
        compare(fixture.historyCount(), history + 1)
        compare(AppState.crumbItems.map(item => item.id), ["b", "kept"])
    }

    function test_aSweepThatFreesNothingStaysWithItsProblem() {
        fixture.setSweepableFindings([{ id: "stuck", bytes: 20000, safety: 0, fails: true }])
        const view = makeView()
        mouseClick(button(view))
        tryCompare(AppState, "isSweeping", false)
        compare(AppState.selection, SidebarItem.Sweep)
        compare(footerText(view, "note"), "Nothing could be removed. It may be in use, or macOS may not allow it.")
        itemRow(view, "stuck")
        // The next sweep clears it.
        fixture.holdRemoval()
        mouseClick(button(view))
        compare(footerText(view, "note"), "Goes to the Trash. Nothing is permanently deleted.")
        fixture.releaseRemoval()
        tryCompare(AppState, "isSweeping", false)
    }

    function test_whileASweepRuns() {
        fixture.setSweepableFindings([{ id: "a", bytes: 20000, safety: 0 }, { id: "b", bytes: 20000, safety: 0 }])
        const view = makeView()
        fixture.holdRemoval()
        const sweep = button(view)
        mouseClick(sweep)
        verify(AppState.isSweeping)
        verify(!sweep.enabled)
        verify(findChild(sweep, "spinner").visible)
        verify(!findChild(sweep, "title").visible)
        // Ticks and presets stay usable; a second press starts nothing.
        mouseClick(findChild(itemRow(view, "b"), "itemCheck"))
        compare(AppState.sweepSelection, ["a"])
        mouseClick(sweep)
        fixture.releaseRemoval()
        tryCompare(AppState, "scanPhase", ScanPhase.Success)
        // The sweep took what was ticked when it began.
        compare(fixture.trashedPaths().length, 2)
        compare(AppState.crumbItems.length, 0)
    }

    function test_deletingAsksNothing() {
        AppState.alwaysUseTrash = false
        fixture.setSweepableFindings([{ id: "a", bytes: 20000, safety: 0 }])
        const view = makeView()
        const path = AppState.crumbItems[0].revealPath
        verify(fixture.exists(path))
        mouseClick(button(view))
        tryCompare(AppState, "scanPhase", ScanPhase.Success)
        verify(!fixture.exists(path))
        compare(fixture.trashedPaths(), [])
    }

    function test_nothingTickedNothingToPress() {
        fixture.setSweepableFindings([{ id: "review", bytes: 20000, safety: 2 }])
        const view = makeView()
        verify(!button(view).enabled)
        mouseClick(button(view))
        verify(!AppState.isSweeping)
        verify(fixture.exists(AppState.crumbItems[0].revealPath))
    }
}
