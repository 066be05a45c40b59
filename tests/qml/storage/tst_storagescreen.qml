import QtQuick
import QtTest
import Tidwick
import "StorageTrees.js" as Trees
import "qrc:/qt/qml/Tidwick/storage/CrumbTrail.js" as CrumbTrail

// The storage map screen over a real AppState: its crumbs, the measure
// control and the access note.
TestCase {
    id: test

    name: "StorageScreen"
    width: 1440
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

    function test_foldingTheCrumbs_data() {
        const crumb = (level, folded) => ({ level: level, folded: folded ?? false })
        return [
            { tag: "all fit", widths: [40, 50, 60], room: 184,
              shown: [crumb(0), crumb(1), crumb(2)] },
            { tag: "two never fold", widths: [80, 80], room: 10,
              shown: [crumb(0), crumb(1)] },
            { tag: "the middle folds, the deepest that fit stay", widths: [40, 50, 60, 70, 80, 80, 80], room: 300,
              shown: [crumb(0), crumb(4, true), crumb(5), crumb(6)] },
            { tag: "a wider room keeps more of the tail", widths: [40, 50, 60, 70, 80, 80, 80], room: 400,
              shown: [crumb(0), crumb(3, true), crumb(4), crumb(5), crumb(6)] },
            { tag: "the fold always stands for a level", widths: [40, 50, 60, 70], room: 260,
              shown: [crumb(0), crumb(1, true), crumb(2), crumb(3)] },
            { tag: "no room: the root, the fold and the folder in view", widths: [40, 50, 60, 70, 80], room: 0,
              shown: [crumb(0), crumb(3, true), crumb(4)] },
        ]
    }

    function test_foldingTheCrumbs(data) {
        compare(CrumbTrail.shownCrumbs(data.widths, data.room, 30, 17), data.shown)
    }

    // Six folders deep, with names long enough that every crumb keeps its
    // 80 points.
    function deepTree() {
        const names = ["Users", "ann", "Library", "Application Support", "com.example.editor", "Workspace caches", "Blobs"]
        let node = { name: "inner", bytes: 300e9 }
        for (let i = names.length - 1; i >= 0; --i)
            node = { name: names[i], bytes: 300e9, children: [node] }
        return { tree: [node], path: names }
    }

    function test_aDeepTrailFoldsItsMiddle_data() {
        return [
            { tag: "the smallest window", width: 764, folds: true },
            { tag: "a wide window", width: 1384, folds: false },
        ]
    }

    function test_aDeepTrailFoldsItsMiddle(data) {
        const deep = deepTree()
        storage.setMeasured(deep.tree)
        AppState.storagePath = deep.path
        const view = makeView()
        view.width = data.width
        waitForRendering(view)
        const fold = findChild(view, "crumbFold")
        compare(fold !== null, data.folds)
        compare(findChild(view, "crumb0").contentItem.text, "Data")
        compare(findChild(view, "crumb7").contentItem.text, "Blobs")
        // Nothing leaves the header, and the list keeps its width at the right.
        const header = findChild(view, "header")
        const crumbs = findChild(view, "crumbs")
        const control = findChild(view, "measureControl")
        verify(crumbs.mapToItem(header, crumbs.width, 0).x <= control.mapToItem(header, 0, 0).x)
        verify(control.mapToItem(header, control.width, 0).x <= header.width)
        const list = findChild(view, "biggestList")
        compare(list.width, list.implicitWidth)
        verify(list.mapToItem(view, list.width, 0).x <= view.width)
        if (data.folds) {
            compare(fold.contentItem.text, "…")
            compare(findChild(view, "crumb1"), null)
            // The fold opens the deepest level it stands for.
            const level = fold.parent.index
            mouseClick(fold)
            compare(AppState.storagePath, deep.path.slice(0, level))
            verify(findChild(view, "crumb" + level) !== null)
        }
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
