import QtQuick
import QtTest
import Tidwick

// The results card and its category cards over a real AppState's findings.
TestCase {
    id: test

    name: "ScanResults"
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

    // 380 MB ready of 3,780 MB found.
    function findSomething() {
        fixture.setFound("crumbs", [{ id: "cache", bytes: 300e6, safety: 0 }, { id: "log", bytes: 200e6, safety: 2 }])
        fixture.setFound("leftovers", [{ id: "old-app", bytes: 80e6, safety: 0 }])
        fixture.setFound("developer", [{ id: "derived", bytes: 1.2e9, safety: 1 }])
        fixture.setLargeFiles([{ bytes: 2e9, days: 400 }, { bytes: 5e9, days: 30 }])
    }

    function showResults() {
        fixture.setPhase(2)
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return findChild(view, "scanResults")
    }

    function cardText(results, index, name) {
        return findChild(findChild(results, "categoryCard" + index), name).text
    }

    function test_theHeadlineFollowsTheReadyAmount() {
        findSomething()
        const results = showResults()
        compare(findChild(results, "resultsTitle").text, "380 MB is safe to sweep right now")
        compare(findChild(results, "resultsSubtitle").text,
                "Another 3.4 GB is worth a look. Nothing is removed until you choose.")
        // A change of the findings shows at once.
        fixture.setFound("crumbs", [])
        compare(findChild(results, "resultsTitle").text, "80 MB is safe to sweep right now")
        fixture.setFound("leftovers", [{ id: "old-app", bytes: 80e6, safety: 2 }])
        compare(findChild(results, "resultsTitle").text, "Nothing needs sweeping right now")
        compare(findChild(results, "resultsSubtitle").text,
                "But 3.3 GB is worth a look. Nothing is removed until you choose.")
    }

    function test_everyCategoryHasItsCard() {
        findSomething()
        const results = showResults()
        const expected = [
            { title: "System Crumbs", size: "500 MB", action: "Review" },
            { title: "Developer Junk", size: "1.2 GB", action: "Review" },
            { title: "App Leftovers", size: "80 MB", action: "Review" },
            { title: "Large & Old Files", size: "2.0 GB", action: "Review" },
            { title: "iPhone Backups", size: "1 KB", action: "Review" }
        ]
        for (let i = 0; i < expected.length; ++i) {
            compare(cardText(results, i, "title"), expected[i].title)
            compare(cardText(results, i, "size"), expected[i].size)
            compare(cardText(results, i, "action"), expected[i].action)
        }
        compare(cardText(results, 2, "description"), "Files left behind by an app you’ve already deleted.")
        compare(cardText(results, 4, "description"), "No iPhone or iPad backups on this Mac.")
        verify(findChild(results, "leftAloneCard").visible)
    }

    function test_cardsOfARowAreEquallyHighAndEquallyWide() {
        findSomething()
        const results = showResults()
        const cards = [0, 1, 2, 3, 4].map(i => findChild(results, "categoryCard" + i))
        cards.push(findChild(results, "leftAloneCard"))
        const cellWidth = (results.width - 24) / 3
        for (const card of cards)
            fuzzyCompare(card.width, cellWidth, 0.01)
        compare(cards[0].height, cards[1].height)
        compare(cards[1].height, cards[2].height)
        compare(cards[3].height, cards[5].height)
        compare(cards[3].mapToItem(results, 0, 0).y, cards[0].mapToItem(results, 0, 0).y + cards[0].height + 12)
        compare(cards[1].mapToItem(results, 0, 0).x, cellWidth + 12)
    }

    function test_theBackupsCardAsksForAccess() {
        fixture.setAccess(false)
        const results = showResults()
        compare(cardText(results, 4, "size"), "—")
        compare(cardText(results, 4, "action"), "Allow Access")
        compare(cardText(results, 4, "description"), "Allow Full Disk Access so Tidwick can look for device backups.")
        verify(!AppState.isWatchingAccess)
        mouseClick(findChild(results, "categoryCard4"))
        // System Settings opens (where there is one) and the state watches for the grant.
        verify(AppState.isWatchingAccess)
        compare(AppState.selection, 0)
        // Granted: the same card counts the backups and opens the sweep review.
        fixture.setFound("backups", [{ id: "a", bytes: 3e9, safety: 2, name: "Ann’s iPhone" }])
        fixture.setAccess(true)
        compare(cardText(results, 4, "size"), "3.0 GB")
        compare(cardText(results, 4, "action"), "Review")
        compare(cardText(results, 4, "description"), "One backup: Ann’s iPhone.")
        mouseClick(findChild(results, "categoryCard4"))
        compare(AppState.selection, 1)
    }

    function test_aCardOpensItsScreen_data() {
        return [
            { tag: "crumbs", index: 0, selection: 1 },
            { tag: "developer", index: 1, selection: 2 },
            { tag: "leftovers", index: 2, selection: 1 },
            { tag: "large files", index: 3, selection: 5 }
        ]
    }

    function test_aCardOpensItsScreen(data) {
        AppState.fileMinMB = 1000
        AppState.fileMinMonths = 3
        AppState.fileKind = 0
        const results = showResults()
        mouseClick(findChild(results, "categoryCard" + data.index))
        compare(AppState.selection, data.selection)
        if (data.index === 3) {
            compare(AppState.fileMinMB, 100)
            compare(AppState.fileMinMonths, 12)
            compare(AppState.fileKind, undefined)
        }
    }

    function test_thePointerOutlinesACard() {
        const results = showResults()
        const card = findChild(results, "categoryCard1")
        const outline = findChild(card, "outline")
        compare(outline.border.width, 0)
        mouseMove(card, card.width / 2, card.height / 2)
        tryCompare(outline.border, "width", 1)
        mouseMove(results, 1, 1)
        tryCompare(outline.border, "width", 0)
    }

    function test_theHeaderButtons() {
        const results = showResults()
        mouseClick(findChild(results, "reviewAndSweep"))
        compare(AppState.selection, 1)
        compare(AppState.scanPhase, 2)
        AppState.selection = 0
        keyClick(Qt.Key_Return)
        compare(AppState.selection, 1)
        mouseClick(findChild(results, "scanAgain"))
        compare(AppState.scanPhase, 1)
        compare(AppState.selection, 0)
    }
}
