import QtQuick
import QtTest
import Tidwick

// The developer files by keys alone: Tab from the sweep-all button through
// every row's tick in reading order to the footer, the arrows along a list
// longer than the screen and across cards, ticks, the row's menu, the sweep,
// and what a screen reader is told. A click shows no ring.
TestCase {
    id: test

    name: "DeveloperKeyboard"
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
        // A control that loses its Tab stop while it holds the keyboard is a fault.
        failOnWarning(/Cannot set activeFocusOnTab/)
        developer.reset()
        AppState.selection = SidebarItem.Developer
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function focused() {
        return test.Window.activeFocusItem
    }

    // The item id of the row whose tick holds the keyboard, or the focused
    // control's name.
    function where() {
        for (let at = focused(); at !== null; at = at.parent) {
            if (at.objectName === "devRow")
                return "row:" + at.item.id
        }
        return focused() ? focused().objectName : "nothing"
    }

    function tabTo(stop) {
        const seen = []
        for (let i = 0; i < 40 && where() !== stop; ++i) {
            keyClick(Qt.Key_Tab)
            seen.push(where())
        }
        compare(where(), stop, seen.join(" "))
    }

    function threeSections() {
        return [
            { id: "dd", name: "Xcode DerivedData", items: [
                { id: "dd:Weather", name: "Weather", bytes: 26e6, safety: 0, place: "/Users/ann/dd/Weather" },
                { id: "dd:Tidbits", name: "Tidbits", bytes: 9e6, safety: 1 }
            ] },
            { id: "arc", name: "Archives", items: [{ id: "arc:Weather 2.4", name: "Weather 2.4", bytes: 5e6, safety: 2 }] },
            { id: "pkg", name: "Package caches", items: [{ id: "pkg:npm", name: "npm", bytes: 1.5e6, safety: 0 }] }
        ]
    }

    // Two cards of 30 rows each: far more than the screen shows at once.
    function longSections() {
        const sections = []
        for (const card of ["a", "b"]) {
            const items = []
            for (let i = 0; i < 30; ++i)
                items.push({ id: card + i, name: card.toUpperCase() + " " + i, bytes: 1e6 + i, safety: 2 })
            sections.push({ id: card, name: "Card " + card, items: items })
        }
        return sections
    }

    function test_tabWalksTheTicksInReadingOrder() {
        developer.setSections(threeSections())
        const view = makeView()
        tabTo("sweepAllButton")
        const expected = ["row:dd:Weather", "row:dd:Tidbits", "row:arc:Weather 2.4", "row:pkg:npm", "sweepSelectedButton"]
        for (const stop of expected) {
            keyClick(Qt.Key_Tab)
            compare(where(), stop)
        }
        for (let i = expected.length - 2; i >= 0; --i) {
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(where(), expected[i])
        }
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(where(), "sweepAllButton")
    }

    function test_theArrowsMoveAlongALongListAcrossCards() {
        developer.setSections(longSections())
        const view = makeView()
        const scroller = findChild(view, "devScroller")
        tabTo("row:a0")
        keyClick(Qt.Key_Up)
        compare(where(), "row:a0")
        const order = []
        for (const card of ["a", "b"]) {
            for (let i = 0; i < 30; ++i)
                order.push("row:" + card + i)
        }
        for (let i = 1; i < order.length; ++i) {
            keyClick(Qt.Key_Down)
            compare(where(), order[i])
            // The row with the keyboard is on screen, clear of the footer.
            const box = focused()
            const top = box.mapToItem(scroller, 0, 0).y
            verify(top >= 0 && top + box.height <= scroller.height, order[i] + " at " + top)
        }
        // The end of the list keeps the keyboard; the footer is Tab's.
        keyClick(Qt.Key_Down)
        compare(where(), "row:b29")
        verify(scroller.contentY > 0)
        for (let i = order.length - 2; i >= 0; --i) {
            keyClick(Qt.Key_Up)
            compare(where(), order[i])
        }
        // The first row brings its card's title into view.
        const title = findChild(findChild(view, "devSectionCard"), "name")
        compare(title.text, "Card a")
        verify(title.mapToItem(scroller, 0, 0).y >= 0)
    }

    function test_ticksAndTheSweepByKeys_data() {
        return [
            { tag: "space", key: Qt.Key_Space },
            { tag: "return", key: Qt.Key_Return },
            { tag: "enter", key: Qt.Key_Enter }
        ]
    }

    function test_ticksAndTheSweepByKeys(data) {
        developer.setSections([{ id: "dd", items: [
            { id: "dd:a", bytes: 40000, safety: 2, file: true },
            { id: "dd:b", bytes: 20000, safety: 2, file: true }
        ] }])
        const view = makeView()
        compare(AppState.devSelection, [])
        tabTo("row:dd:a")
        keyClick(Qt.Key_Down)
        keyClick(data.key)
        compare(AppState.devSelection, ["dd:b"])
        verify(focused().Accessible.checked)
        keyClick(Qt.Key_Up)
        keyClick(data.key)
        keyClick(data.key)
        compare(AppState.devSelection, ["dd:b"])
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Tab)
        compare(where(), "sweepSelectedButton")
        keyClick(data.key)
        tryCompare(AppState, "isSweeping", false)
        verify(developer.exists(developer.pathOf("dd:a")))
        verify(!developer.exists(developer.pathOf("dd:b")))
    }

    function test_theMenuKeyOpensTheRowsMenu_data() {
        return [
            { tag: "menu key", key: Qt.Key_Menu, modifiers: Qt.NoModifier },
            { tag: "shift f10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier }
        ]
    }

    function test_theMenuKeyOpensTheRowsMenu(data) {
        developer.setSections(threeSections())
        const view = makeView()
        const menu = findChild(findChild(view, "devSectionCard"), "rowMenu")
        tabTo("row:dd:Weather")
        keyClick(data.key, data.modifiers)
        tryCompare(menu, "opened", true)
        // Inside the window, by the row.
        const at = menu.contentItem.mapToItem(null, 0, 0)
        verify(at.x >= 0 && at.y >= 0 && at.x + menu.width <= test.width && at.y + menu.height <= test.height)
        // Its one item is lit: Return takes it.
        compare(menu.currentIndex, 0)
        keyClick(Qt.Key_Return)
        compare(fixture.revealedPaths(), ["/Users/ann/dd/Weather"])
        tryCompare(menu, "visible", false)
        // The menu ticks nothing.
        compare(AppState.devSelection.slice().sort(), ["dd:Tidbits", "dd:Weather", "pkg:npm"])
        // A row without a place opens none.
        keyClick(Qt.Key_Tab)
        compare(where(), "row:dd:Tidbits")
        keyClick(data.key, data.modifiers)
        wait(50)
        verify(!menu.visible)
    }

    // The row holding the keyboard leaves (swept from elsewhere, say): the
    // keyboard goes to the row now in its place, else to the one before.
    function test_theKeyboardStaysWhenItsRowLeaves_data() {
        return [
            { tag: "a middle row", at: "row:dd:Tidbits", leaves: ["dd:Tidbits"], lands: "row:arc:Weather 2.4" },
            { tag: "the last row", at: "row:pkg:npm", leaves: ["pkg:npm"], lands: "row:arc:Weather 2.4" },
            { tag: "a card's only row", at: "row:arc:Weather 2.4", leaves: ["arc:Weather 2.4"], lands: "row:pkg:npm" },
        ]
    }

    function test_theKeyboardStaysWhenItsRowLeaves(data) {
        const sections = threeSections()
        developer.setSections(sections)
        const view = makeView()
        tabTo(data.at)
        const left = sections.map(section => Object.assign({}, section, {
            items: section.items.filter(item => !data.leaves.includes(item.id)) }))
        developer.setSections(left.filter(section => section.items.length > 0))
        tryCompare(test, "whereNow", data.lands)
        verify(findChild(focused(), "focusRing").visible)
    }

    readonly property string whereNow: Window.activeFocusItem ? where() : "nothing"

    function test_theRingShowsForTheKeyboardOnly() {
        developer.setSections(threeSections())
        const view = makeView()
        const box = findChild(rowOf(view, "dd:Tidbits"), "check")
        const ring = findChild(box, "focusRing")
        mouseClick(box)
        compare(AppState.devSelection.includes("dd:Tidbits"), false)
        verify(!ring.visible)
        tabTo("row:dd:Tidbits")
        verify(ring.visible)
        compare(ring.border.color, Color.accent)
        keyClick(Qt.Key_Down)
        verify(!ring.visible)
        verify(findChild(findChild(rowOf(view, "arc:Weather 2.4"), "check"), "focusRing").visible)
    }

    function test_whatAScreenReaderIsTold() {
        developer.setSections(threeSections())
        const view = makeView()
        tabTo("row:arc:Weather 2.4")
        const box = focused()
        compare(box.Accessible.role, Accessible.CheckBox)
        compare(box.Accessible.name, "Weather 2.4")
        compare(box.Accessible.description, "5 MB, Review first")
        verify(box.Accessible.focusable)
        verify(!box.Accessible.checked)
        keyClick(Qt.Key_Space)
        verify(box.Accessible.checked)
        const card = findChild(view, "devSectionCard")
        compare(card.Accessible.role, Accessible.Grouping)
        compare(card.Accessible.name, "Xcode DerivedData")
    }

    function rowOf(view, id) {
        const found = findRow(view, id)
        verify(found, "no row for " + id)
        return found
    }

    function findRow(item, id) {
        if (item.objectName === "devRow" && item.item && item.item.id === id)
            return item
        const kids = item.children ?? []
        for (let i = 0; i < kids.length; ++i) {
            const found = findRow(kids[i], id)
            if (found)
                return found
        }
        return null
    }
}
