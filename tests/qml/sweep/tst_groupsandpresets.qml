import QtQuick
import QtTest
import Tidwick

// The group cards' heads and check boxes, the presets, and the sums.
SweepTestCase {
    id: test

    name: "GroupsAndPresets"

    function findSome() {
        fixture.setFindings("crumbs", [{ id: "caches", bytes: 2e6, safety: 0 },
                                       { id: "logs", bytes: 1e6, safety: 1 },
                                       { id: "mail", bytes: 4e6, safety: 2 }])
        fixture.setFindings("backups", [{ id: "backup:ipad", bytes: 8e6, safety: 2 }])
    }

    function test_groupsInOrderWithTheirCounts() {
        findSome()
        fixture.setFindings("downloads", [{ id: "dmg", bytes: 1e6, safety: 0 }])
        fixture.setFound("developer", [{ id: "dd:app", bytes: 500e6, safety: 0 }])
        const view = makeView()
        const cards = ["System Crumbs", "Downloads", "iPhone Backups"].map(name => groupCard(view, name))
        const tops = cards.map(card => card.mapToItem(view, 0, 0).y)
        verify(tops[0] < tops[1] && tops[1] < tops[2], tops)
        verify(findChild(view, "group:App Leftovers") === null)
        compare(findChild(cards[0], "itemCount").text, "3 items")
        compare(findChild(cards[1], "itemCount").text, "1 item")
        compare(findChild(cards[0], "groupSize").text, "7 MB")
        // Every item of the four groups, ticked or not; developer files never.
        compare(part(view, "found").text, "16 MB found")
    }

    function test_theGroupCheckBox() {
        findSome()
        AppState.sweepSelection = ["caches", "backup:ipad"]
        const view = makeView()
        const box = findChild(groupCard(view, "System Crumbs"), "groupCheck")
        compare(box.checkState, mixed)
        mouseClick(box)
        compare(box.checkState, on)
        compare(AppState.sweepSelection.sort(), ["backup:ipad", "caches", "logs", "mail"])
        mouseClick(box)
        compare(box.checkState, off)
        compare(AppState.sweepSelection, ["backup:ipad"])
        compare(findChild(groupCard(view, "iPhone Backups"), "groupCheck").checkState, on)
        // Ticking every row by hand turns the box on too.
        for (const id of ["caches", "logs", "mail"])
            mouseClick(findChild(itemRow(view, id), "itemCheck"))
        compare(box.checkState, on)
    }

    function test_theCountAndSizeOfTheSelection_data() {
        return [
            { tag: "none", selection: [], count: "0 items selected", size: "1 KB" },
            { tag: "one", selection: ["logs"], count: "1 item selected", size: "1 MB" },
            { tag: "two", selection: ["caches", "backup:ipad"], count: "2 items selected", size: "10 MB" },
            // An id of nothing on the lists is not an item.
            { tag: "a vanished id", selection: ["logs", "gone"], count: "1 item selected", size: "1 MB" }
        ]
    }

    function test_theCountAndSizeOfTheSelection(data) {
        findSome()
        AppState.sweepSelection = data.selection
        const view = makeView()
        compare(footerText(view, "count"), data.count)
        compare(footerText(view, "size"), data.size)
        compare(button(view).enabled, data.count !== "0 items selected")
    }

    function test_presetsAndTheirHighlight_data() {
        return [
            { tag: "the safe items", selection: ["caches", "logs"], marked: ["Safe items"] },
            { tag: "everything", selection: ["caches", "logs", "mail", "backup:ipad"], marked: ["All"] },
            { tag: "nothing", selection: [], marked: ["None"] },
            { tag: "by hand", selection: ["caches", "mail"], marked: [] }
        ]
    }

    function test_presetsAndTheirHighlight(data) {
        findSome()
        AppState.sweepSelection = data.selection
        const view = makeView()
        compare(highlightedPresets(view), data.marked)
    }

    function test_choosingPresets() {
        findSome()
        AppState.sweepSelection = ["caches", "mail"]
        const view = makeView()
        mouseClick(presetSegment(view, "None"))
        compare(AppState.sweepSelection, [])
        verify(!button(view).enabled)
        compare(highlightedPresets(view), ["None"])
        mouseClick(presetSegment(view, "All"))
        compare(AppState.sweepSelection.sort(), ["backup:ipad", "caches", "logs", "mail"])
        compare(findChild(itemRow(view, "mail"), "itemCheck").checkState, on)
        verify(button(view).enabled)
        mouseClick(presetSegment(view, "Safe items"))
        compare(AppState.sweepSelection.sort(), ["caches", "logs"])
        compare(highlightedPresets(view), ["Safe items"])
    }

    // With every item safe, the safe set is every item: "Safe items" wins.
    function test_safeItemsWinsOverAll() {
        fixture.setFindings("crumbs", [{ id: "caches", bytes: 2e6, safety: 0 },
                                       { id: "logs", bytes: 1e6, safety: 1 }])
        const view = makeView()
        mouseClick(presetSegment(view, "All"))
        compare(highlightedPresets(view), ["Safe items"])
    }
}
