import QtQuick
import QtTest
import Tidwick

// The success and spotless cards, and a sweep through the state that ends on
// the success card.
TestCase {
    id: test

    name: "SuccessAndSpotless"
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

    function shownCard(view, name) {
        tryVerify(() => findChild(view, name) !== null && findChild(view, name).parent.opacity === 1, 3000, name)
        return findChild(view, name)
    }

    function test_theSuccessCardSaysWhereItWent_data() {
        return [
            { tag: "to the Trash", toTrash: true, freed: 1834.2, text: "All swept! You freed 1.8 GB.",
              note: "Everything went to the Trash, so you can still change your mind until you empty it." },
            { tag: "deleted", toTrash: false, freed: 0.4, text: "All swept! You freed 400 KB.",
              note: "Everything was deleted right away." }
        ]
    }

    function test_theSuccessCardSaysWhereItWent(data) {
        fixture.setSweepOutcome(data.freed, data.toTrash, "")
        const card = shownCard(makeView(), "successCard")
        compare(findChild(card, "freedText").text, data.text)
        compare(findChild(card, "destinationNote").text, data.note)
        compare(findChild(card, "openTrash").visible, data.toTrash)
        verify(findChild(card, "done").visible)
        verify(!findChild(card, "sweepProblem").visible)
    }

    function test_theSuccessCardShowsFailures() {
        fixture.setSweepOutcome(12, true, "2 items couldn’t be removed. They may be in use.")
        const card = shownCard(makeView(), "successCard")
        const problem = findChild(card, "sweepProblem")
        verify(problem.visible)
        compare(problem.text, "2 items couldn’t be removed. They may be in use.")
    }

    function test_openTrashLeavesTheCard() {
        fixture.setSweepOutcome(12, true, "")
        const view = makeView()
        const card = shownCard(view, "successCard")
        mouseClick(findChild(card, "openTrash"))
        tryVerify(() => fixture.openedURLs().length === 1)
        compare(fixture.openedURLs(), ["trash:///"])
        compare(AppState.scanPhase, 3)
        verify(!findChild(card, "openProblem").visible)
    }

    // Where nothing on the desktop opens the Trash, the card says where it is.
    function test_nothingOpensTheTrash() {
        fixture.setSweepOutcome(12, true, "")
        fixture.setDesktopAnswers(false)
        const card = shownCard(makeView(), "successCard")
        const problem = findChild(card, "openProblem")
        mouseClick(findChild(card, "openTrash"))
        tryVerify(() => problem.visible)
        verify(problem.text.startsWith("Nothing could open the Trash. It is the folder /"), problem.text)
        verify(problem.text.endsWith("/Trash/files."), problem.text)
        compare(AppState.scanPhase, 3)
    }

    function test_doneGoesToWhatIsLeft_data() {
        return [
            { tag: "findings left", left: true, card: "scanResults", phase: 2 },
            { tag: "nothing left", left: false, card: "spotlessCard", phase: 4 }
        ]
    }

    function test_doneGoesToWhatIsLeft(data) {
        if (data.left)
            fixture.setFound("leftovers", [{ id: "old-app", bytes: 80e6, safety: 0 }])
        fixture.setSweepOutcome(12, true, "")
        const view = makeView()
        const card = shownCard(view, "successCard")
        mouseClick(findChild(card, "done"))
        compare(AppState.scanPhase, data.phase)
        shownCard(view, data.card)
    }

    function test_returnOnTheSuccessCardIsDone() {
        fixture.setSweepOutcome(12, true, "")
        const view = makeView()
        shownCard(view, "successCard")
        keyClick(Qt.Key_Return)
        compare(AppState.scanPhase, 4)
    }

    function test_theConfettiTakesNoClicks() {
        fixture.setSweepOutcome(12, true, "")
        const card = shownCard(makeView(), "successCard")
        const confetti = findChild(card, "confetti")
        compare(confetti.width, card.width)
        compare(confetti.height, card.height)
        verify(confetti.clock.running)
        const done = findChild(card, "done")
        mouseClick(done)
        compare(AppState.scanPhase, 4)
    }

    function test_aSweepEndsOnTheSuccessCard() {
        fixture.setSweepableCrumbs([2e6, 3e6])
        fixture.setPhase(2)
        const view = makeView()
        shownCard(view, "scanResults")
        const history = fixture.historyCount()
        // What the sweep review's button does.
        AppState.sweepSelected(AppState.selectedSweepItems, "")
        const card = shownCard(view, "successCard")
        compare(findChild(card, "freedText").text, "All swept! You freed 5 MB.")
        verify(findChild(card, "openTrash").visible)
        compare(fixture.historyCount(), history + 1)
        compare(findChild(view, "lastSwept").text, "Last swept today")
        mouseClick(findChild(card, "done"))
        shownCard(view, "spotlessCard")
    }

    function test_scanAgainFromTheSpotlessCard() {
        fixture.setPhase(4)
        AppState.selection = 3
        const card = shownCard(makeView(), "spotlessCard")
        mouseClick(findChild(card, "scanAgain"))
        compare(AppState.scanPhase, 1)
        compare(AppState.selection, 0)
        // No keyboard shortcut on this one.
        fixture.setPhase(4)
        keyClick(Qt.Key_Return)
        compare(AppState.scanPhase, 4)
    }
}
