import QtQuick
import QtTest
import Tidwick

// A row: its tick and its opening kept apart, the details, the file
// manager's link, and the cuts of long texts.
SweepTestCase {
    id: test

    name: "ItemRows"

    readonly property string longName: "A cache folder with a name far too long to fit on one line of the sweep review however wide the window is made"
    readonly property string longLocation: "~/Library/Caches/com.example.a-very-long-bundle-identifier/with/many/nested/folders/that/go/on/and/on/until/the/end.cache"

    function findSome() {
        fixture.setFindings("crumbs", [
            { id: "caches", name: "App caches", bytes: 2e6, safety: 0, location: "~/Library/Caches",
              explanation: "Apps keep copies of things here. They make new ones when needed.",
              reveal: "/Users/ann/Library/Caches" },
            { id: "logs", name: "Old logs", bytes: 1.5e6, safety: 1, location: "~/Library/Logs",
              explanation: "Records apps wrote." }
        ])
    }

    function test_aClickOnTheLineOpensWithoutTicking() {
        findSome()
        const view = makeView()
        const row = itemRow(view, "caches")
        const closed = row.height
        clickLine(row)
        compare(AppState.expandedSweepItems, ["caches"])
        compare(AppState.sweepSelection, [])
        tryCompare(row, "openness", 1)
        compare(findChild(row, "chevron").rotation, 90)
        const details = findChild(row, "details")
        verify(details !== null)
        verify(row.height > closed + 40)
        compare(findChild(details, "explanation").text, "Apps keep copies of things here. They make new ones when needed.")
        compare(findChild(details, "location").text, "~/Library/Caches")
        // The name's click closes it again.
        mouseClick(findChild(row, "itemName"))
        compare(AppState.expandedSweepItems, [])
        tryCompare(row, "openness", 0)
        compare(row.height, closed)
        compare(findChild(row, "chevron").rotation, 0)
    }

    function test_theCheckBoxTicksWithoutOpening() {
        findSome()
        const view = makeView()
        const box = findChild(itemRow(view, "logs"), "itemCheck")
        mouseClick(box)
        compare(AppState.sweepSelection, ["logs"])
        compare(box.checkState, on)
        compare(AppState.expandedSweepItems, [])
        mouseClick(box)
        compare(AppState.sweepSelection, [])
        compare(box.checkState, off)
    }

    function test_revealInTheFileManager() {
        findSome()
        AppState.expandedSweepItems = ["caches", "logs"]
        const view = makeView()
        const link = findChild(findChild(itemRow(view, "caches"), "details"), "reveal")
        verify(link.visible)
        compare(link.text, "Reveal in Finder")
        mouseClick(link)
        compare(fixture.revealedPaths(), ["/Users/ann/Library/Caches"])
        compare(AppState.expandedSweepItems, ["caches", "logs"])
        // An item with nowhere to show has its location and no link.
        const other = findChild(itemRow(view, "logs"), "details")
        compare(findChild(other, "location").text, "~/Library/Logs")
        verify(!findChild(other, "reveal").visible)
    }

    // Where nothing on the desktop shows it, the row says where the item is.
    function test_nothingShowsTheItem() {
        findSome()
        fixture.setDesktopAnswers(false)
        AppState.expandedSweepItems = ["caches", "logs"]
        const view = makeView()
        const details = findChild(itemRow(view, "caches"), "details")
        const problem = findChild(details, "openProblem")
        verify(!problem.visible)
        mouseClick(findChild(details, "reveal"))
        tryCompare(problem, "text", "Nothing could show Caches. It is in the folder /Users/ann/Library.")
        verify(problem.visible)
        verify(!findChild(findChild(itemRow(view, "logs"), "details"), "openProblem").visible)
    }

    function test_anOpenedRowStaysOpenAfterLeaving() {
        findSome()
        let view = makeView()
        clickLine(itemRow(view, "logs"))
        view.destroy()
        AppState.selection = SidebarItem.Overview
        AppState.selection = SidebarItem.Sweep
        view = makeView()
        const row = itemRow(view, "logs")
        compare(row.openness, 1)
        verify(findChild(row, "details") !== null)
        compare(itemRow(view, "caches").openness, 0)
    }

    function test_longTextsAreCutAsTheyShouldBe() {
        fixture.setFindings("downloads", [{ id: "long", name: longName, bytes: 3e6, safety: 2,
                                            location: longLocation, explanation: "Long." }])
        AppState.expandedSweepItems = ["long"]
        const view = makeView()
        const row = itemRow(view, "long")
        const name = findChild(row, "itemName")
        compare(name.elide, Text.ElideRight)
        verify(name.truncated)
        const location = findChild(findChild(row, "details"), "location")
        compare(location.elide, Text.ElideMiddle)
        verify(location.truncated)
        compare(location.lineCount, 1)
    }

    // The sizes of all rows end at one right edge, whatever their names.
    function test_rowsLineUp() {
        findSome()
        fixture.setFindings("leftovers", [{ id: "leftover:x", name: longName, bytes: 123e6, safety: 2 }])
        const view = makeView()
        const edges = ["caches", "logs", "leftover:x"].map(id => {
            const size = findChild(itemRow(view, id), "itemSize")
            return size.mapToItem(view, size.width, 0).x
        })
        compare(edges[1], edges[0])
        compare(edges[2], edges[0])
    }
}
