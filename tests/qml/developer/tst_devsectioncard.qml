import QtQuick
import QtTest
import Tidwick

// One developer section card inside the screen: its header, hairlines,
// columns, ticks, context menu, and rows made only where they show.
TestCase {
    id: test

    name: "DevSectionCard"
    width: 800
    height: 720
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        DeveloperView {
            width: 764
            height: 680
        }
    }

    function init() {
        developer.reset()
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    // Every item visual of a kind under `item`, in tree order.
    function collect(item, name, into) {
        if (item.objectName === name)
            into.push(item)
        const kids = item.children ?? []
        for (let i = 0; i < kids.length; ++i)
            collect(kids[i], name, into)
        return into
    }

    function cards(view) {
        return collect(view, "devSectionCard", [])
    }

    function rows(item) {
        return collect(item, "devRow", [])
    }

    function rowNamed(view, id) {
        const found = rows(view).filter(row => row.item.id === id)
        compare(found.length, 1, "rows for " + id)
        return found[0]
    }

    function test_theHeaderNamesTheSection() {
        developer.setSections([{ id: "pkg", name: "Package caches", icon: "shippingbox",
                                 subtitle: "Downloaded packages kept for quicker installs.",
                                 items: [{ id: "pkg:npm", bytes: 6.5e6 }, { id: "pkg:pip", bytes: 2.2e6 }] }])
        const card = cards(makeView())[0]
        compare(findChild(card, "name").text, "Package caches")
        compare(findChild(card, "subtitle").text, "Downloaded packages kept for quicker installs.")
        compare(findChild(card, "sectionSize").text, "9 MB")
    }

    // One hairline above each row: a single item has exactly one, between
    // the header and the row, and nothing below the last row.
    function test_hairlines_data() {
        return [{ tag: "one item", count: 1 }, { tag: "three items", count: 3 }]
    }

    function test_hairlines(data) {
        const items = []
        for (let i = 0; i < data.count; ++i)
            items.push({ id: "dd:" + i, bytes: 1e6 })
        developer.setSections([{ id: "dd", items: items }])
        const card = cards(makeView())[0]
        const lines = collect(card, "hairline", []).filter(line => line.visible)
        compare(lines.length, data.count)
        const header = findChild(card, "header")
        const first = lines[0].mapToItem(card, 0, 0)
        verify(first.y >= header.y + header.height - 0.01, "the first line is below the header")
        const lastRow = rows(card)[data.count - 1]
        const bottom = lastRow.mapToItem(card, 0, lastRow.height)
        compare(bottom.y, card.height)
    }

    function test_rowsShowEveryColumn() {
        developer.setSections([{ id: "dd", items: [{ id: "dd:Weather", name: "Weather", bytes: 26.4e6, safety: 1,
                                                    location: "~/Library/Developer/Xcode/DerivedData/Weather-bx",
                                                    lastUsed: "Built today" }] }])
        const row = rowNamed(makeView(), "dd:Weather")
        compare(findChild(row, "name").text, "Weather")
        compare(findChild(row, "location").text, "~/Library/Developer/Xcode/DerivedData/Weather-bx")
        compare(findChild(row, "lastUsed").text, "Built today")
        compare(findChild(row, "size").text, "26 MB")
        compare(findChild(row, "badge").safety, 1)
    }

    // A long location is cut in the middle on one line, and the columns of
    // every card stay where the other rows have them.
    function test_columnsLineUpAcrossCards() {
        const far = "~/Library/Developer/Xcode/DerivedData/" + "VeryLongProjectName-".repeat(12) + "end"
        developer.setSections([
            { id: "dd", items: [{ id: "dd:long", name: "Long", bytes: 1e6, location: far, lastUsed: "Used 3 days ago" }] },
            { id: "arc", items: [{ id: "arc:a", name: "A much longer name than the other", bytes: 9.9e9, safety: 2,
                                   location: "~/a", lastUsed: "Made 2 weeks ago" }] }
        ])
        const view = makeView()
        const a = rowNamed(view, "dd:long")
        const b = rowNamed(view, "arc:a")
        const location = findChild(a, "location")
        verify(location.truncated)
        compare(location.lineCount, 1)
        // Leading edges, and the badges' trailing edges (they differ in width).
        for (const column of ["check", "name", "lastUsed", "size", "badge"]) {
            const edge = item => item.mapToItem(view, column === "badge" ? item.width : 0, 0).x
            fuzzyCompare(edge(findChild(a, column)), edge(findChild(b, column)), 0.5, column)
        }
        compare(findChild(a, "lastUsed").width, 140)
    }

    function test_theContextMenuShowsTheItemsPlace() {
        developer.setSections([{ id: "dd", items: [{ id: "dd:a", bytes: 1e6, place: "/Users/ann/Library/dd/a" },
                                                   { id: "dock:images", bytes: 1e6 }] }])
        const view = makeView()
        const card = cards(view)[0]
        const menu = findChild(card, "rowMenu")

        // No place to show: nothing to offer, no menu.
        mouseClick(rowNamed(view, "dock:images"), 200, 10, Qt.RightButton)
        wait(50)
        verify(!menu.visible)

        mouseClick(rowNamed(view, "dd:a"), 200, 10, Qt.RightButton)
        tryCompare(menu, "opened", true)
        compare(menu.count, 1)
        compare(menu.itemAt(0).text, "Show in Finder")
        mouseClick(menu.itemAt(0))
        compare(fixture.revealedPaths(), ["/Users/ann/Library/dd/a"])
        tryCompare(menu, "visible", false)
    }

    // A right click never ticks; the check box alone does.
    function test_onlyTheBoxTicks() {
        developer.setSections([{ id: "dd", items: [{ id: "dd:a", bytes: 1e6, safety: 0 }] }])
        const row = rowNamed(makeView(), "dd:a")
        verify(row.checked)
        mouseClick(row, 300, row.height / 2, Qt.RightButton)
        verify(row.checked)
        mouseClick(findChild(row, "check"))
        verify(!row.checked)
        compare(AppState.devSelection, [])
    }

    // Hundreds of build folders: only the rows in view (and a margin) are
    // made, and scrolling makes the ones that come into view.
    function test_rowsAreMadeWhereTheyShow() {
        const items = []
        for (let i = 0; i < 400; ++i)
            items.push({ id: "dd:project" + i, name: "Project " + i, bytes: 1e6 })
        developer.setSections([{ id: "dd", items: items }])
        const view = makeView()
        const made = rows(view).length
        verify(made > 5, "rows in view are made")
        verify(made < 60, made + " rows made")
        const scroller = findChild(view, "devScroller")
        scroller.contentY = scroller.contentHeight - scroller.height
        waitForRendering(view)
        const last = rows(view).filter(row => row.item.id === "dd:project399")
        compare(last.length, 1)
        verify(rows(view).length < 60)
        mouseClick(findChild(last[0], "check"))
        compare(AppState.devSelection.length, 399)
    }
}
