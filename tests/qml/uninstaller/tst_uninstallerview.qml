import QtQuick
import QtTest
import Tidwick

// The uninstaller screen over a real AppState and real bundles: the first
// visit, the grid's lines, search, order, the tiles and their icons.
TestCase {
    id: test

    name: "UninstallerView"
    width: 1440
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
        uninstaller.reset()
    }

    // The screen as the user sees it once its opening frames have drawn it.
    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        tryVerify(() => view.complete)
        return view
    }

    function shown(view, name) {
        const item = findChild(view, name)
        verify(item, "no " + name)
        return item.visible
    }

    // The grid's tiles in their order (the delegates the view made).
    function tiles(view) {
        const grid = findChild(view, "tileGrid")
        const found = []
        for (let i = 0; i < grid.count; ++i) {
            grid.positionViewAtIndex(i, GridView.Contain)
            const cell = grid.itemAtIndex(i)
            verify(cell, "no tile " + i)
            found.push(cell.children[0])
        }
        return found
    }

    function tileNames(view) {
        return tiles(view).map(tile => tile.name)
    }

    function tileNamed(view, name) {
        const found = tiles(view).find(tile => tile.name === name)
        verify(found, "no tile " + name)
        return found
    }

    function three() {
        uninstaller.addApp({ name: "Kiwi", bytes: 300000, daysAgo: 3, parts: [{ kind: "Caches", bytes: 40000 }] })
        uninstaller.addApp({ name: "apple Pie", bytes: 900000, daysAgo: 40 })
        uninstaller.addApp({ name: "Mango", bytes: 100000 })
    }

    function typeQuery(view, text) {
        mouseClick(findChild(view, "searchInput"))
        for (const character of text)
            keyClick(character)
    }

    function test_firstVisitFindsAndMeasures() {
        three()
        uninstaller.forgetScan()
        const view = makeView()
        verify(AppState.isScanningApps)
        verify(shown(view, "scanSpinner"))
        verify(!shown(view, "rescanButton"))
        verify(shown(view, "gridState"))
        compare(findChild(view, "gridMessage").text, "Finding your apps…")
        verify(shown(view, "emptyPanel"))
        verify(!shown(view, "detailPanel"))
        compare(findChild(view, "panelNote").text, "Measuring apps…")

        uninstaller.finishScan()
        tryVerify(() => !AppState.isScanningApps)
        tryCompare(findChild(view, "tileGrid"), "count", 3)
        verify(!shown(view, "gridState"))
        verify(shown(view, "rescanButton"))
        // Before any click the first tile is chosen and in the panel.
        const first = tiles(view)[0]
        compare(first.name, "apple Pie")
        verify(first.isSelected)
        verify(shown(view, "detailPanel"))
        compare(findChild(findChild(view, "detailPanel"), "name").text, "apple Pie")
    }

    function test_nothingInstalled() {
        uninstaller.forgetScan()
        const view = makeView()
        uninstaller.finishScan()
        tryVerify(() => !AppState.isScanningApps)
        compare(findChild(view, "gridMessage").text, "No apps to remove in Applications.")
        compare(findChild(view, "panelNote").text, "Select an app to see what it keeps on your Mac.")
        verify(!shown(view, "emptyBanner"))
    }

    function test_aRescanKeepsTheGrid() {
        three()
        uninstaller.listApps()
        const view = makeView()
        mouseClick(findChild(view, "rescanButton"))
        verify(AppState.isScanningApps)
        verify(shown(view, "scanSpinner"))
        compare(findChild(view, "tileGrid").count, 3)
        verify(!shown(view, "gridState"))
        verify(shown(view, "detailPanel"))
        uninstaller.finishScan()
        tryVerify(() => shown(view, "rescanButton"))
    }

    function test_searchOfSpacesShowsEveryApp() {
        three()
        uninstaller.listApps()
        const view = makeView()
        typeQuery(view, "   ")
        compare(AppState.appQuery, "   ")
        compare(findChild(view, "tileGrid").count, 3)
        verify(shown(view, "clearButton"))
        verify(!shown(view, "gridState"))
    }

    function test_searchWithoutMatch() {
        three()
        uninstaller.listApps()
        const view = makeView()
        typeQuery(view, "zz")
        compare(findChild(view, "tileGrid").count, 0)
        compare(findChild(view, "gridMessage").text, "No apps match that search.")
        verify(shown(view, "emptyPanel"))
        compare(findChild(view, "panelNote").text, "Select an app to see what it keeps on your Mac.")
    }

    function test_aSearchHidingTheChosenAppKeepsThePanel() {
        three()
        uninstaller.listApps()
        const view = makeView()
        mouseClick(tileNamed(view, "Mango"))
        typeQuery(view, "kiw")
        compare(tileNames(view), ["Kiwi"])
        compare(findChild(findChild(view, "detailPanel"), "name").text, "Mango")
        verify(!tiles(view)[0].isSelected)
    }

    function test_theClearButton() {
        three()
        uninstaller.listApps()
        const view = makeView()
        verify(!shown(view, "clearButton"))
        typeQuery(view, "m")
        verify(shown(view, "clearButton"))
        compare(findChild(view, "tileGrid").count, 1)
        mouseClick(findChild(view, "clearButton"))
        compare(AppState.appQuery, "")
        verify(!shown(view, "clearButton"))
        compare(findChild(view, "tileGrid").count, 3)
        compare(findChild(view, "searchInput").text, "")
    }

    // The main window's detail column at its smallest and wide: the search
    // field and its clear button stay clear of the panel, nothing in the
    // header overlaps, and the grid starts under it.
    function test_theHeaderFitsBesideThePanel_data() {
        return [
            { tag: "the smallest window", width: 764 },
            { tag: "a wide window", width: 1384 },
        ]
    }

    function test_theHeaderFitsBesideThePanel(data) {
        three()
        uninstaller.listApps()
        const view = makeView()
        view.width = data.width
        waitForRendering(view)
        typeQuery(view, "m")
        const left = x => x.mapToItem(view, 0, 0).x
        const right = x => x.mapToItem(view, x.width, 0).x
        const bottom = x => x.mapToItem(view, 0, x.height).y
        const panel = findChild(view, "emptyPanel")
        const field = findChild(view, "searchField")
        const clear = findChild(view, "clearButton")
        verify(right(field) <= left(panel), "the field ends at " + right(field) + ", the panel starts at " + left(panel))
        verify(right(clear) <= right(field))
        const sort = findChild(view, "sortControl")
        verify(right(sort) <= left(field))
        verify(right(findChild(view, "rescanButton")) <= left(sort) || bottom(findChild(view, "rescanButton")) <= sort.mapToItem(view, 0, 0).y)
        verify(bottom(findChild(view, "header")) <= findChild(view, "appGrid").mapToItem(view, 0, 0).y)
        mouseClick(clear)
        compare(AppState.appQuery, "")
    }

    function test_order_data() {
        return [
            { tag: "size", segment: 0, names: ["Kiwi", "Mango", "apple Pie", "Banana"] },
            { tag: "name", segment: 1, names: ["apple Pie", "Banana", "Kiwi", "Mango"] },
            // Never opened first, then the longest unused.
            { tag: "least used", segment: 2, names: ["Mango", "apple Pie", "Banana", "Kiwi"] }
        ]
    }

    function test_order(data) {
        uninstaller.addApp({ name: "Kiwi", bytes: 900000, daysAgo: 3 })
        uninstaller.addApp({ name: "apple Pie", bytes: 300000, daysAgo: 40 })
        uninstaller.addApp({ name: "Mango", bytes: 500000 })
        uninstaller.addApp({ name: "Banana", bytes: 100000, daysAgo: 10 })
        uninstaller.listApps()
        const view = makeView()
        mouseClick(findChild(view, "segment" + (data.segment + 1) % 3))
        mouseClick(findChild(view, "segment" + data.segment))
        compare(tileNames(view), data.names)
    }

    function test_tileFillRule() {
        three()
        uninstaller.listApps()
        const view = makeView()
        const chosen = tileNamed(view, "apple Pie")
        const other = tileNamed(view, "Kiwi")
        verify(chosen.isSelected)
        compare(chosen.fill, Color.accentWash)
        compare(other.fill, Qt.rgba(0, 0, 0, 0))
        mouseMove(other)
        tryVerify(() => other.isHovered)
        compare(other.fill, Color.hoverFill)
        // Hovering the chosen tile keeps its wash.
        mouseMove(chosen)
        tryVerify(() => chosen.isHovered && !other.isHovered)
        compare(chosen.fill, Color.accentWash)
        compare(other.fill, Qt.rgba(0, 0, 0, 0))
    }

    function test_tileTexts() {
        three()
        uninstaller.listApps()
        const view = makeView()
        compare(findChild(tileNamed(view, "Mango"), "lastUsed").text, "Never opened")
        compare(findChild(tileNamed(view, "Kiwi"), "lastUsed").text, "3 days ago")
        compare(findChild(tileNamed(view, "apple Pie"), "lastUsed").text, "1 month ago")
        // A long name keeps to one line.
        uninstaller.addApp({ name: "An Application With A Name Far Too Long For Its Tile", bytes: 50000 })
        uninstaller.listApps()
        const longName = findChild(tileNamed(view, "An Application With A Name Far Too Long For Its Tile"), "name")
        verify(longName.truncated)
        compare(longName.lineCount, 1)
    }

    function test_clickingAMarginChoosesAndDropsTheBanner() {
        three()
        uninstaller.listApps()
        const view = makeView()
        const kiwi = tileNamed(view, "Kiwi")
        // The tile's corner, outside the icon and the texts.
        mouseClick(kiwi, 3, kiwi.height - 3)
        verify(kiwi.isSelected)
        compare(AppState.selectedAppID, kiwi.path)
        // Its leftovers go; the application stays, with the outcome.
        const panel = findChild(view, "detailPanel")
        // As the next frame shows the new choice.
        waitForRendering(view)
        const column = findChild(panel, "partsCard").contentItem
        const bundleRow = Array.from(column.children).find(row => row.objectName === "partRow"
                                                              && row.part.kind === "Application")
        mouseClick(findChild(bundleRow, "check"))
        compare(findChild(panel, "removeButton").text, "Remove Leftovers")
        mouseClick(findChild(panel, "removeButton"))
        tryVerify(() => AppState.uninstallResult !== undefined && !AppState.isUninstalling)
        verify(shown(panel, "banner"))
        // The same tile again: the choice stays, the outcome goes.
        mouseClick(tileNamed(view, "Kiwi"))
        compare(AppState.selectedAppID, kiwi.path)
        compare(AppState.uninstallResult, undefined)
        verify(!shown(panel, "banner"))
    }

    function test_iconsAreReadOnceAndABrokenOneFallsBack() {
        const good = uninstaller.addApp({ name: "Kiwi", bytes: 300000 })
        const broken = uninstaller.addApp({ name: "Plum", bytes: 200000, icon: "broken" })
        const none = uninstaller.addApp({ name: "Fig", bytes: 100000, icon: "none" })
        uninstaller.listApps()
        const view = makeView()
        // Kiwi is in the grid at 54 points and in the panel at 60.
        const tileIcon = findChild(findChild(tileNamed(view, "Kiwi"), "icon"), "iconImage")
        const panelIcon = findChild(findChild(findChild(view, "detailPanel"), "icon"), "iconImage")
        tryCompare(tileIcon, "status", Image.Ready)
        tryCompare(panelIcon, "status", Image.Ready)
        verify(tileIcon.sourceSize.width !== panelIcon.sourceSize.width)
        compare(uninstaller.iconLookups(good), 1)
        // The broken and the missing icons draw the generic one, looked up once.
        for (const app of ["Kiwi", "Plum", "Fig"])
            tryCompare(findChild(findChild(tileNamed(view, app), "icon"), "iconImage"), "status", Image.Ready)
        verify(!uninstaller.drawsGenericIcon(good))
        verify(uninstaller.drawsGenericIcon(broken))
        verify(uninstaller.drawsGenericIcon(none))
        compare(uninstaller.iconLookups(broken), 1)
        compare(uninstaller.iconLookups(none), 1)
    }
}
