import QtQuick
import QtTest
import Tidwick
import "StorageTrees.js" as Trees

// The storage map screen over a real AppState: its crumbs, the measure
// control and the access note.
TestCase {
    id: test

    name: "StorageScreen"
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
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function crumbTexts(view) {
        const texts = []
        for (let i = 0; findChild(view, "crumb" + i) !== null; ++i)
            texts.push(findChild(view, "crumb" + i).contentItem.text)
        return texts
    }

    function rowNames(view) {
        const list = findChild(view, "biggestItems")
        const names = []
        for (let i = 0; i < list.count; ++i)
            names.push(findChild(list.itemAtIndex(i), "item" + i).name)
        return names
    }

    function test_crumbsCutThePath_data() {
        return [
            { tag: "the root empties it", crumb: 0, path: [] },
            { tag: "a middle crumb", crumb: 1, path: ["Users"] },
            { tag: "the one before the last", crumb: 2, path: ["Users", "ann"] },
            { tag: "the last only clears the hover", crumb: 3, path: ["Users", "ann", "Movies"] },
        ]
    }

    function test_crumbsCutThePath(data) {
        storage.setMeasured(Trees.trees())
        AppState.storagePath = ["Users", "ann", "Movies"]
        const view = makeView()
        compare(crumbTexts(view), ["Data", "Users", "ann", "Movies"])
        AppState.storageHover = "Clips"
        mouseClick(findChild(view, "crumb" + data.crumb))
        compare(AppState.storagePath, data.path)
        compare(AppState.storageHover, "")
        compare(crumbTexts(view), ["Data", "Users", "ann", "Movies"].slice(0, data.path.length + 1))
    }

    function test_theLastCrumbIsTheFolderInView() {
        storage.setMeasured(Trees.trees())
        AppState.storagePath = ["Users", "ann"]
        const view = makeView()
        const last = findChild(view, "crumb2")
        const first = findChild(view, "crumb0")
        compare(last.contentItem.font.weight, Font.DemiBold)
        compare(last.contentItem.color, Color.textPrimary)
        compare(first.contentItem.font.weight, Font.Normal)
        compare(first.contentItem.color, Color.textSecondary)
        compare(findChild(view, "biggestList").node.name, "ann")
        compare(findChild(view, "chart").node.name, "ann")
    }

    function test_theLastCrumbTrimsNamesThatNoLongerLead() {
        storage.setMeasured(Trees.trees())
        // Clips has no children: the trail ends at Movies.
        AppState.storagePath = ["Users", "ann", "Movies", "Clips"]
        const view = makeView()
        compare(crumbTexts(view), ["Data", "Users", "ann", "Movies"])
        // A new measurement no longer finds Movies.
        storage.setMeasured(Trees.treesWithoutMovies())
        compare(crumbTexts(view), ["Data", "Users", "ann"])
        compare(AppState.storagePath, ["Users", "ann", "Movies", "Clips"])
        mouseClick(findChild(view, "crumb2"))
        compare(AppState.storagePath, ["Users", "ann"])
    }

    function test_longNamesGiveWay() {
        const longName = "A folder with a rather long name ".repeat(4)
        storage.setMeasured([{ name: "Users", bytes: 300e9, children: [
            { name: longName, bytes: 300e9, children: [ { name: longName + "2", bytes: 300e9, children: [
                { name: "x", bytes: 300e9 } ] } ] } ] }])
        AppState.storagePath = ["Users", longName, longName + "2"]
        const view = makeView()
        const header = findChild(view, "header")
        const control = findChild(view, "measureControl")
        verify(control.mapToItem(header, control.width, 0).x <= header.width)
        verify(findChild(view, "crumb3").contentItem.truncated)
        // Short names stay whole.
        verify(!findChild(view, "crumb0").contentItem.truncated)
        verify(!findChild(view, "crumb1").contentItem.truncated)
    }

    function test_showingTheScreenMeasuresWhatIsUsed() {
        storage.setTrees(Trees.trees())
        const view = makeView()
        verify(AppState.isScanningStorage)
        // While measuring there is no way to start another measurement.
        verify(!findChild(view, "measureAgain").visible)
        verify(findChild(view, "measuring").visible)
        // Nothing measured yet: one ring of "Measuring…" over all used space.
        const chart = findChild(view, "chart")
        compare(chart.segmentIds(), ["Measuring…"])
        compare(rowNames(view), ["Measuring…"])
        const row = findChild(view, "item0")
        compare(findChild(row, "bar").fraction, 1)
        compare(findChild(row, "swatch").color, Color.controlFill)
        verify(!findChild(row, "chevron").visible)
        mouseClick(row, 10, 10, Qt.RightButton)
        verify(!findChild(view, "contextMenu").visible)

        verify(storage.finishMeasuring())
        verify(findChild(view, "measureAgain").visible)
        verify(!findChild(view, "measuring").visible)
        compare(rowNames(view), ["Users", "Applications", "Library", "System Data"])
        compare(chart.segmentIds().filter(id => id.indexOf("/") < 0),
                ["Users", "Applications", "Library", "System Data"])
    }

    function test_measuringAgainKeepsThePreviousTreeUntilTheEnd() {
        storage.setMeasured(Trees.trees())
        const walks = storage.rootWalks()
        const view = makeView()
        // A measurement that just ended stands.
        verify(!AppState.isScanningStorage)
        compare(storage.rootWalks(), walks)

        storage.setTrees(Trees.treesWithoutMovies())
        mouseClick(findChild(view, "measureAgain"))
        verify(AppState.isScanningStorage)
        tryVerify(() => storage.rootWalks() === walks + 3)
        compare(rowNames(view), ["Users", "Applications", "Library", "Measuring…"])
        compare(findChild(view, "item0").sizeText, "250 GB")

        verify(storage.finishMeasuring())
        compare(rowNames(view), ["Users", "Applications", "Library", "System Data"])
        compare(findChild(view, "item0").sizeText, "130 GB")
    }

    function test_aRootWithoutUsedSpace() {
        storage.setVolume(0, 0, "Empty")
        storage.setTrees(Trees.trees())
        const view = makeView()
        verify(AppState.isScanningStorage)
        compare(crumbTexts(view), ["Empty"])
        compare(findChild(view, "chart").segmentCount, 0)
        compare(findChild(findChild(view, "centre"), "centreName").text, "Empty")
        compare(findChild(findChild(view, "centre"), "centreSize").text, "1 KB")
        compare(rowNames(view), [])
        verify(findChild(view, "measuringPlaceholder").visible)
        verify(storage.finishMeasuring())
        verify(!findChild(view, "measuringPlaceholder").visible)
    }

    function test_accessNote_data() {
        return [
            { tag: "left out, access denied", skipped: true, granted: false, shown: true },
            { tag: "left out, access granted since", skipped: true, granted: true, shown: false },
            { tag: "nothing left out, no access", skipped: false, granted: false, shown: false },
            { tag: "nothing left out, access", skipped: false, granted: true, shown: false },
        ]
    }

    function test_accessNote(data) {
        fixture.setAccess(data.granted)
        storage.setMeasured(Trees.trees(), data.skipped)
        const view = makeView()
        compare(findChild(view, "accessNote").visible, data.shown)
    }

    function test_allowOpensThePaneAndTheNoteGoesWithAccess() {
        fixture.setAccess(false)
        storage.setMeasured(Trees.trees(), true)
        const view = makeView()
        const note = findChild(view, "accessNote")
        verify(note.visible)
        mouseClick(findChild(view, "allowAccess"))
        verify(AppState.isWatchingAccess)
        fixture.setAccess(true)
        verify(!note.visible)
    }
}
