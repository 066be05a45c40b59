import QtQuick
import QtTest
import Tidwick

// The developer files screen over a real AppState: its three list states,
// the visits that scan or don't, its figures and its two sweeps.
TestCase {
    id: test

    name: "DeveloperView"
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

    Component {
        id: detailComponent

        DetailView {
            width: 764
            height: 680
        }
    }

    function init() {
        developer.reset()
        AppState.selection = SidebarItem.Developer
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function textOf(view, name) {
        return findChild(view, name).text
    }

    function footerText(view, name) {
        return findChild(findChild(view, "footer"), name).text
    }

    // 26 MB safe, 9 MB that regenerates and a 5 MB archive to review.
    function threeSections() {
        return [
            { id: "dd", name: "Xcode DerivedData", items: [
                { id: "dd:Weather", bytes: 26e6, safety: 0 },
                { id: "dd:Tidbits", bytes: 9e6, safety: 1 }
            ] },
            { id: "arc", name: "Archives", items: [{ id: "arc:Weather 2.4", bytes: 5e6, safety: 2 }] },
            { id: "pkg", name: "Package caches", items: [{ id: "pkg:npm", bytes: 1.5e6, safety: 0 }] }
        ]
    }

    function rowOf(view, id) {
        const found = findRow(view, id)
        verify(found, "no row for " + id)
        return found
    }

    // The row of an item, searched through the cards' made rows.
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

    function test_firstVisitLooksAndScans() {
        developer.setScanResult(threeSections())
        const calls = developer.scannerCalls()
        const view = makeView()
        verify(findChild(view, "looking").visible)
        verify(!findChild(view, "summary").visible)
        verify(AppState.isScanningDeveloper)
        tryVerify(() => developer.scannerCalls() === calls + 1)
        // Nothing is known yet: the least size, no items, the fixed note.
        compare(footerText(view, "size"), "1 KB")
        compare(footerText(view, "count"), "0 items selected")
        compare(footerText(view, "note"), "Archives and anything used today are never pre-selected.")
        verify(!findChild(view, "sweepSelectedButton").enabled)
        compare(findChild(view, "sweepAllButton").text, "Sweep All Safe Items · 1 KB")
        verify(!findChild(view, "sweepAllButton").enabled)

        fixture.openGate("developer")
        tryVerify(() => findChild(view, "summary").visible)
        verify(!findChild(view, "looking").visible)
        // The safe items come ticked, the archive does not.
        compare(AppState.devSelection.slice().sort(), ["dd:Tidbits", "dd:Weather", "pkg:npm"])
        verify(rowOf(view, "dd:Weather").checked)
        verify(!rowOf(view, "arc:Weather 2.4").checked)
    }

    function test_aSecondVisitStartsNothing() {
        developer.setScanResult(threeSections())
        const calls = developer.scannerCalls()
        let view = makeView()
        verify(AppState.isScanningDeveloper)
        view.destroy()
        wait(0)
        // Back while the scan still runs: it is waited for, not doubled.
        view = makeView()
        verify(findChild(view, "looking").visible)
        fixture.openGate("developer")
        tryVerify(() => findChild(view, "summary").visible)
        compare(developer.scannerCalls(), calls + 1)
        view.destroy()
        wait(0)
        // Back once the sections are known.
        view = makeView()
        verify(!AppState.isScanningDeveloper)
        verify(findChild(view, "summary").visible)
        wait(50)
        compare(developer.scannerCalls(), calls + 1)
    }

    function test_nothingFound() {
        developer.setScanResult([])
        const view = makeView()
        fixture.openGate("developer")
        tryVerify(() => findChild(view, "nothingFound").visible)
        compare(textOf(view, "nothingFound"), "No developer files to clear.")
        verify(!findChild(view, "looking").visible)
        verify(!findChild(view, "summary").visible)
        verify(!findChild(view, "sweepAllButton").enabled)
        verify(!findChild(view, "sweepSelectedButton").enabled)
    }

    function test_theThreeSizes() {
        developer.setSections(threeSections())
        const view = makeView()
        compare(textOf(view, "total"), "42 MB")
        compare(textOf(view, "summaryText"),
                "of developer files. 37 MB of it rebuilds itself or downloads again when a project needs it.")
        compare(findChild(view, "sweepAllButton").text, "Sweep All Safe Items · 37 MB")
        verify(findChild(view, "sweepAllButton").enabled)
        compare(footerText(view, "size"), "37 MB")
        compare(footerText(view, "count"), "3 items selected")
    }

    function test_theCountsNoun_data() {
        return [
            { tag: "none", ticked: [], count: "0 items selected", size: "1 KB" },
            { tag: "one", ticked: ["arc:Weather 2.4"], count: "1 item selected", size: "5 MB" },
            { tag: "two", ticked: ["arc:Weather 2.4", "pkg:npm"], count: "2 items selected", size: "7 MB" }
        ]
    }

    function test_theCountsNoun(data) {
        developer.setSections(threeSections())
        AppState.devSelection = data.ticked
        const view = makeView()
        compare(footerText(view, "count"), data.count)
        compare(footerText(view, "size"), data.size)
        compare(findChild(view, "sweepSelectedButton").enabled, data.ticked.length > 0)
    }

    // Only archives to review: nothing is safe to sweep in one go, but the
    // user may still tick and sweep them.
    function test_onlyReviewItems() {
        developer.setSections([{ id: "arc", items: [{ id: "arc:a", bytes: 5e6, safety: 2 },
                                                    { id: "arc:b", bytes: 7e6, safety: 2 }] }])
        const view = makeView()
        compare(textOf(view, "total"), "12 MB")
        compare(findChild(view, "sweepAllButton").text, "Sweep All Safe Items · 1 KB")
        verify(!findChild(view, "sweepAllButton").enabled)
        verify(!findChild(view, "sweepSelectedButton").enabled)
        mouseClick(findChild(rowOf(view, "arc:b"), "check"))
        verify(findChild(view, "sweepSelectedButton").enabled)
        verify(!findChild(view, "sweepAllButton").enabled)
    }

    function test_theButtonFollowsTheTrashSetting() {
        developer.setSections(threeSections())
        const view = makeView()
        compare(findChild(view, "sweepSelectedButton").text, "Move Selected to Trash")
        AppState.alwaysUseTrash = false
        compare(findChild(view, "sweepSelectedButton").text, "Delete Selected")
    }

    // A tick changes the footer at once, without any scan or sweep.
    function test_aTickChangesTheFooter() {
        developer.setSections(threeSections())
        const view = makeView()
        const box = findChild(rowOf(view, "dd:Weather"), "check")
        mouseClick(box)
        compare(footerText(view, "count"), "2 items selected")
        compare(footerText(view, "size"), "11 MB")
        verify(!rowOf(view, "dd:Weather").checked)
        mouseClick(box)
        compare(footerText(view, "count"), "3 items selected")
        verify(rowOf(view, "dd:Weather").checked)
    }

    // Where nothing on the desktop shows an item, the footer says where it is
    // until the next action.
    function test_nothingShowsTheItem() {
        developer.setSections([{ id: "dd", items: [{ id: "dd:a", bytes: 1e6, place: "/Users/ann/Library/dd/a" }] }])
        fixture.setDesktopAnswers(false)
        const view = makeView()
        const hint = footerText(view, "note")
        // What the row's "Show in Finder" asks (its menu: DevSectionCard's tests).
        AppState.revealInFinder("/Users/ann/Library/dd/a")
        tryVerify(() => footerText(view, "note") === "Nothing could show a. It is in the folder /Users/ann/Library/dd.")
        AppState.clearOpenProblem()
        compare(footerText(view, "note"), hint)
    }

    // A developer scan started elsewhere shows as a mini spinner beside the
    // summary, over the sections already known.
    function test_aRunningScanShowsBesideTheSummary() {
        developer.setSections(threeSections())
        developer.setScanResult(threeSections().slice(0, 1))
        const view = makeView()
        const calls = developer.scannerCalls()
        verify(!findChild(view, "summarySpinner").visible)
        AppState.scanDeveloper()
        verify(findChild(view, "summarySpinner").visible)
        tryVerify(() => developer.scannerCalls() === calls + 1)
        fixture.openGate("developer")
        tryVerify(() => !findChild(view, "summarySpinner").visible)
        compare(textOf(view, "total"), "35 MB")
    }

    // The ticked items go to the Trash; the screen hands over to the
    // overview's success card.
    function test_sweepingTheTickedFiles() {
        developer.setSections([{ id: "dd", items: [
            { id: "dd:a", bytes: 40000, safety: 0, file: true },
            { id: "dd:b", bytes: 20000, safety: 0, file: true }
        ] }])
        const kept = developer.pathOf("dd:b")
        const view = makeView()
        mouseClick(findChild(rowOf(view, "dd:b"), "check"))
        const history = fixture.historyCount()
        mouseClick(findChild(view, "sweepSelectedButton"))
        tryCompare(AppState, "isSweeping", false)
        verify(!developer.exists(developer.pathOf("dd:a")))
        verify(developer.exists(kept))
        compare(AppState.selection, SidebarItem.Overview)
        compare(AppState.scanPhase, 3)
        compare(fixture.historyCount(), history + 1)
        compare(AppState.allDevItems.length, 1)
    }

    function test_sweepAllTakesOnlySafeItems() {
        developer.setSections([{ id: "dd", items: [
            { id: "dd:a", bytes: 40000, safety: 1, file: true },
            { id: "arc:b", bytes: 20000, safety: 2, file: true }
        ] }])
        AppState.devSelection = ["arc:b"]
        const view = makeView()
        mouseClick(findChild(view, "sweepAllButton"))
        tryCompare(AppState, "isSweeping", false)
        verify(!developer.exists(developer.pathOf("dd:a")))
        verify(developer.exists(developer.pathOf("arc:b")))
        compare(AppState.devSelection, ["arc:b"])
    }

    // A tool's clean-up command that fails, or a tool that is gone, ends in
    // the problem sentence, the item kept and the screen still shown.
    function test_aFailingToolIsReported_data() {
        return [{ tag: "fails", tool: "fails" }, { tag: "missing", tool: "missing" }]
    }

    function test_aFailingToolIsReported(data) {
        developer.setSections([{ id: "sim", items: [{ id: "sim:17.5", bytes: 7e9, safety: 0, tool: data.tool }] }])
        const view = makeView()
        mouseClick(findChild(view, "sweepSelectedButton"))
        tryCompare(AppState, "isSweeping", false)
        compare(footerText(view, "note"), "Nothing could be removed. It may be in use, or macOS may not allow it.")
        compare(AppState.selection, SidebarItem.Developer)
        compare(AppState.allDevItems.length, 1)
        compare(footerText(view, "count"), "1 item selected")
        verify(findChild(view, "sweepSelectedButton").enabled)
    }

    // Beside a folder that went, the failed command is counted, not hidden.
    function test_aSweepWithAFailingCommandItem() {
        developer.setSections([{ id: "dd", items: [{ id: "dd:a", bytes: 40000, safety: 0, file: true }] },
                               { id: "dock", items: [{ id: "dock:images", bytes: 4e9, safety: 0, tool: "fails" }] }])
        const view = makeView()
        mouseClick(findChild(view, "sweepAllButton"))
        tryCompare(AppState, "isSweeping", false)
        verify(!developer.exists(developer.pathOf("dd:a")))
        compare(AppState.selection, SidebarItem.Overview)
        compare(AppState.sweepProblem, "1 item couldn’t be removed. They may be in use.")
        compare(AppState.allDevItems.length, 1)
        compare(AppState.allDevItems[0].id, "dock:images")
        compare(footerText(view, "note"), "1 item couldn’t be removed. They may be in use.")
    }

    // A command that takes its time: the screen shows it is at work, keeps
    // both sweeps off and still answers the user.
    function test_aLongCommandKeepsTheScreenResponsive() {
        developer.setSections([{ id: "sim", items: [
            { id: "sim:18.2", bytes: 8e9, safety: 0, tool: "held" },
            { id: "sim:17.5", bytes: 7e9, safety: 0 }
        ] }])
        AppState.devSelection = ["sim:18.2"]
        const view = makeView()
        verify(!findChild(view, "sweepSpinner").visible)
        mouseClick(findChild(view, "sweepSelectedButton"))
        verify(AppState.isSweeping)
        verify(findChild(view, "sweepSpinner").visible)
        verify(!findChild(view, "sweepSelectedButton").enabled)
        verify(!findChild(view, "sweepAllButton").enabled)
        wait(100)
        verify(AppState.isSweeping)
        mouseClick(findChild(rowOf(view, "sim:17.5"), "check"))
        compare(footerText(view, "count"), "2 items selected")

        developer.releaseTool()
        tryCompare(AppState, "isSweeping", false, 10000)
        compare(AppState.selection, SidebarItem.Overview)
        compare(AppState.freedMB, 8000)
        // The tick given during the sweep survives it.
        compare(AppState.devSelection, ["sim:17.5"])
    }

    // The overview's "Developer Junk" card leads here, to what its scan found.
    function test_theOverviewsCardLeadsHere() {
        developer.setSections(threeSections())
        fixture.setPhase(2)
        AppState.selection = SidebarItem.Overview
        const detail = createTemporaryObject(detailComponent, test)
        waitForRendering(detail)
        const calls = developer.scannerCalls()
        mouseClick(findChild(detail, "categoryCard1"))
        compare(AppState.selection, SidebarItem.Developer)
        tryVerify(() => findChild(detail, "screen").item?.title === "Developer")
        verify(findChild(detail, "summary").visible)
        compare(findChild(detail, "total").text, "42 MB")
        verify(!AppState.isScanningDeveloper)
        compare(developer.scannerCalls(), calls)
    }
}
