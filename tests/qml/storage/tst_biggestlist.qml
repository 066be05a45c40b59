import QtQuick
import QtTest
import Tidwick
import "StorageTrees.js" as Trees

// The biggest-items list beside the chart: its rows, bars, clicks, the
// hover it shares with the chart and "Show in Finder".
TestCase {
    id: test

    name: "BiggestList"
    width: 800
    height: 700
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        StorageMapView {
            width: 764
            height: 680
        }
    }

    function init() {
        // The pointer rests outside where the next view will be.
        mouseMove(test, test.width - 1, test.height - 1)
        fixture.reset()
        storage.reset()
        storage.setMeasured(Trees.trees())
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function rows(view) {
        const list = findChild(view, "biggestItems")
        const found = []
        for (let i = 0; i < list.count; ++i)
            found.push(findChild(list.itemAtIndex(i), "item" + i))
        return found
    }

    function test_rowsOfTheFolderInView_data() {
        return [
            { tag: "root", path: [],
              names: ["Users", "Applications", "Library", "System Data"],
              sizes: ["250 GB", "60 GB", "40 GB", "50 GB"],
              bars: [1, 0.24, 0.16, 0.2],
              chevrons: [true, true, false, false],
              colours: ["chartAccent", "chartSlate", "chartGreen", "chartPeach"] },
            { tag: "a home with Other items", path: ["Users", "ann"],
              names: ["Movies", "Music", "Documents", "Other items"],
              sizes: ["120 GB", "60 GB", "50 GB", "10 GB"],
              bars: [1, 0.5, 50 / 120, 10 / 120],
              chevrons: [true, false, true, false],
              colours: ["chartAccent", "chartSlate", "chartGreen", "chartSilver"] },
        ]
    }

    function test_rowsOfTheFolderInView(data) {
        AppState.storagePath = data.path
        const view = makeView()
        const found = rows(view)
        compare(found.map(row => findChild(row, "name").text), data.names)
        compare(found.map(row => findChild(row, "size").text), data.sizes)
        for (let i = 0; i < found.length; ++i) {
            fuzzyCompare(findChild(found[i], "bar").fraction, data.bars[i], 1e-9)
            compare(findChild(found[i], "chevron").visible, data.chevrons[i])
            compare(findChild(found[i], "swatch").color, Color[data.colours[i]])
        }
        compare(findChild(view, "folderName").text, data.path.length ? data.path[data.path.length - 1] : "Data")
        compare(findChild(view, "freeText").text, "100 GB free on Data")
    }

    function test_clickOpensOnlyFolders() {
        const view = makeView()
        const found = rows(view)
        mouseClick(found[2])  // Library, a leaf
        compare(AppState.storagePath, [])
        mouseClick(found[0])
        compare(AppState.storagePath, ["Users"])
        compare(AppState.storageHover, "")
        compare(findChild(view, "chart").node.name, "Users")
        compare(rows(view).map(row => row.name), ["ann", "Shared"])
    }

    function test_rowsAndChartShareTheHover() {
        const view = makeView()
        const found = rows(view)
        const chart = findChild(view, "chart")
        mouseMove(found[0], 20, 10)
        compare(AppState.storageHover, "Users")
        compare(findChild(found[0], "highlight").color, Color.controlFill)
        compare(findChild(findChild(view, "centre"), "centreName").text, "Users")
        tryVerify(() => chart.shownOpacity("Applications") === 0.45)
        // Straight onto the next row: its name, whatever order the events take.
        mouseMove(found[1], 20, 10)
        compare(AppState.storageHover, "Applications")
        compare(findChild(found[0], "highlight").color, Qt.rgba(0, 0, 0, 0))
        // Out of the list onto the chart's middle: cleared, and the centre keeps nothing.
        mouseMove(chart, chart.width / 2, chart.height / 2)
        compare(AppState.storageHover, "")
        // Then onto an arc: the chart sets it again, and no row lights up.
        const p = chart.pointInside("Library")
        mouseMove(chart, p.x, p.y)
        compare(AppState.storageHover, "Library")
        compare(findChild(found[2], "highlight").color, Qt.rgba(0, 0, 0, 0))
    }

    function test_drillingDownHighlightsTheRowUnderThePointer_data() {
        return [
            { tag: "a child of another name", trees: Trees.trees(), under: "ann", dimmed: "Shared" },
            { tag: "a child of the same name",
              trees: [{ name: "Users", bytes: 300e9, children: [
                  { name: "Users", bytes: 200e9, children: [ { name: "x", bytes: 200e9 } ] },
                  { name: "Shared", bytes: 100e9 } ] }],
              under: "Users", dimmed: "Shared" },
        ]
    }

    function test_drillingDownHighlightsTheRowUnderThePointer(data) {
        storage.setMeasured(data.trees)
        const view = makeView()
        const chart = findChild(view, "chart")
        const first = rows(view)[0]
        mouseMove(first, 20, 10)
        mouseClick(first, 20, 10)
        compare(AppState.storagePath, ["Users"])
        // The row is reused in place under the resting pointer: its fill and
        // the chart agree on the child it now shows.
        const under = rows(view)[0]
        compare(under.name, data.under)
        compare(findChild(under, "highlight").color, Color.controlFill)
        compare(AppState.storageHover, data.under)
        tryVerify(() => chart.shownOpacity(data.dimmed) === 0.45)
        compare(chart.shownOpacity(data.under), 1)
        // Moving inside the row keeps it.
        mouseMove(under, 40, 12)
        compare(AppState.storageHover, data.under)
    }

    function test_showInFinder_data() {
        return [
            { tag: "a folder", path: [], row: 0, place: "/r/Users" },
            { tag: "a file", path: ["Users", "ann", "Movies"], row: 0, place: "/r/Users/ann/Movies/Holiday.mov" },
            { tag: "a small folder", path: ["Users", "ann"], row: 1, place: "/r/Users/ann/Music" },
        ]
    }

    function test_showInFinder(data) {
        AppState.storagePath = data.path
        const view = makeView()
        const row = rows(view)[data.row]
        mouseClick(row, 20, 10, Qt.RightButton)
        const menu = findChild(view, "contextMenu")
        verify(menu.visible)
        compare(menu.count, 1)
        const item = menu.itemAt(0)
        compare(item.text, "Show in Finder")
        tryVerify(() => menu.opened)
        mouseClick(item)
        compare(fixture.revealedPaths(), [data.place])
        // Nothing was opened or moved.
        compare(AppState.storagePath, data.path)
        verify(!findChild(view, "openProblem").visible)
    }

    // Where nothing on the desktop shows it, the screen says where the item is.
    function test_nothingShowsTheItem() {
        AppState.storagePath = ["Users", "ann", "Movies"]
        fixture.setDesktopAnswers(false)
        const view = makeView()
        mouseClick(rows(view)[0], 20, 10, Qt.RightButton)
        const menu = findChild(view, "contextMenu")
        tryVerify(() => menu.opened)
        mouseClick(menu.itemAt(0))
        const problem = findChild(view, "openProblem")
        tryCompare(problem, "text", "Nothing could show Holiday.mov. It is in the folder /r/Users/ann/Movies.")
        verify(problem.visible)
    }

    // Right clicks on a row's right half: the list stands at the window's
    // right edge, and the menu turns back into the window instead of
    // running past it.
    function test_theMenuStaysInsideTheWindow_data() {
        return [
            { tag: "the middle of the right half", row: 0, across: 0.75 },
            { tag: "the right end", row: 1, across: 0.99 },
        ]
    }

    function test_theMenuStaysInsideTheWindow(data) {
        const view = makeView()
        const row = rows(view)[data.row]
        mouseClick(row, row.width * data.across, 10, Qt.RightButton)
        const menu = findChild(view, "contextMenu")
        tryVerify(() => menu.opened)
        const window = row.Window
        const at = menu.parent.mapToItem(null, menu.x, menu.y)
        verify(at.x >= 0 && at.x + menu.width <= window.width,
               "menu from " + at.x + " to " + (at.x + menu.width) + " in " + window.width)
        verify(at.y >= 0 && at.y + menu.height <= window.height,
               "menu from " + at.y + " to " + (at.y + menu.height) + " in " + window.height)
        menu.close()
        tryVerify(() => !menu.visible)
    }

    function test_madeUpRowsHaveNoMenu_data() {
        return [
            { tag: "System Data", path: [], row: 3 },
            { tag: "Other items", path: ["Users", "ann"], row: 3 },
        ]
    }

    function test_madeUpRowsHaveNoMenu(data) {
        AppState.storagePath = data.path
        const view = makeView()
        const row = rows(view)[data.row]
        mouseClick(row, 20, 10, Qt.RightButton)
        verify(!findChild(view, "contextMenu").visible)
        mouseClick(row)
        compare(AppState.storagePath, data.path)
    }
}
