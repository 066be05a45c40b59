import QtQuick
import QtTest
import Tidwick

// The overview's phase switch and its toolbar line, over a real AppState.
TestCase {
    id: test

    readonly property var cardNames: ["idleCard", "scanningCard", "scanResults", "successCard", "spotlessCard"]

    name: "OverviewPhases"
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

    // The card of `name` is shown in full and no other phase card is left.
    function verifyShows(view, name) {
        tryVerify(() => findChild(view, name) !== null, 3000, name + " appears")
        tryCompare(findChild(view, name).parent, "opacity", 1)
        for (const other of cardNames) {
            if (other !== name)
                tryVerify(() => findChild(view, other) === null, 3000, other + " goes")
        }
        verify(findChild(view, "diskUsageCard").visible)
    }

    function test_eachPhaseShowsItsCard_data() {
        return [
            { tag: "idle", phase: 0, card: "idleCard" },
            { tag: "scanning", phase: 1, card: "scanningCard" },
            { tag: "done", phase: 2, card: "scanResults" },
            { tag: "success", phase: 3, card: "successCard" },
            { tag: "empty", phase: 4, card: "spotlessCard" }
        ]
    }

    function test_eachPhaseShowsItsCard(data) {
        fixture.setPhase(data.phase)
        const view = makeView()
        verifyShows(view, data.card)
        // Shown from the start: no fade when the screen is built.
        compare(findChild(view, data.card).parent.opacity, 1)
    }

    function test_aPhaseChangeCrossFadesBelowTheDiskCard() {
        const view = makeView()
        const disk = findChild(view, "diskUsageCard")
        const diskY = disk.mapToItem(view, 0, 0).y
        fixture.setPhase(4)
        // Both cards are there for a moment, the new one fading in.
        const spotless = findChild(view, "spotlessCard")
        verify(spotless !== null)
        verify(findChild(view, "idleCard") !== null)
        verify(spotless.parent.opacity < 1)
        verifyShows(view, "spotlessCard")
        verify(findChild(view, "diskUsageCard") === disk)
        compare(disk.mapToItem(view, 0, 0).y, diskY)
        // The phase card sits 16 points below the disk card, in the same place for every phase.
        compare(spotless.mapToItem(view, 0, 0).y, diskY + disk.height + 16)
    }

    function test_theLeavingCardTakesNoKeys() {
        const view = makeView()
        fixture.setPhase(2)
        const idle = findChild(view, "idleCard")
        verify(idle !== null && !idle.parent.enabled)
        verifyShows(view, "scanResults")
        keyClick(Qt.Key_Return)
        // Return belongs to the results card alone: the sweep review opens, no scan starts.
        compare(AppState.selection, 1)
        compare(AppState.scanPhase, 2)
    }

    function test_theToolbarLineFollowsTheLastSweep() {
        const view = makeView()
        const line = findChild(view, "lastSwept")
        compare(line.text, "Not swept yet")
        fixture.setLastSweptNow()
        compare(line.text, "Last swept today")
        // 28 points from the column's edges, like the cards: 20 plus its own 8.
        compare(line.mapToItem(view, line.width, 0).x, view.width - 20)
    }

    function test_layoutPadding() {
        const view = makeView()
        const disk = findChild(view, "diskUsageCard")
        const origin = disk.mapToItem(view, 0, 0)
        compare(origin.x, 28)
        compare(disk.width, view.width - 56)
        const idle = findChild(view, "idleCard")
        compare(idle.width, view.width - 56)
    }
}
