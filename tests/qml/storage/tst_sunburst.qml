import QtQuick
import QtTest
import Tidwick
import "StorageTrees.js" as Trees

// The sunburst on the storage map: hover by arc, not by box; clicks that
// open folders one or two levels down; the centre that goes back.
TestCase {
    id: test

    name: "Sunburst"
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
        storage.setMeasured(Trees.trees())
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    // A point `radius` design units from the chart's centre, `angle` radians round.
    function polar(chart, radius, angle) {
        const scale = Math.min(chart.width, chart.height) / 360
        return Qt.point(chart.width / 2 + radius * scale * Math.cos(angle),
                        chart.height / 2 + radius * scale * Math.sin(angle))
    }

    // The live centre's texts (the leaving copy has texts of the same names).
    function centreText(view, name) {
        return findChild(findChild(view, "centre"), name)
    }

    function moveTo(chart, id) {
        const p = chart.pointInside(id)
        verify(p.x >= 0, "no arc " + id)
        mouseMove(chart, p.x, p.y)
    }

    function test_hoverFollowsTheArcsOnly() {
        const view = makeView()
        const chart = findChild(view, "chart")
        const centreName = centreText(view, "centreName")
        compare(centreName.text, "Data")
        moveTo(chart, "Users")
        compare(AppState.storageHover, "Users")
        compare(centreName.text, "Users")
        compare(centreText(view, "centreSize").text, "250 GB")
        // An outer arc names its owner.
        moveTo(chart, "Applications/Games")
        compare(AppState.storageHover, "Applications")
        // The centre and the gap between the rings change nothing.
        mouseMove(chart, chart.width / 2, chart.height / 2)
        compare(AppState.storageHover, "Applications")
        const gap = polar(chart, 121.5, 0)
        mouseMove(chart, gap.x, gap.y)
        compare(AppState.storageHover, "Applications")
        // Nor does the corner of the frame, outside both rings.
        mouseMove(chart, 2, 2)
        compare(AppState.storageHover, "Applications")
        // Leaving the chart clears it.
        mouseMove(view, 5, view.height - 5)
        compare(AppState.storageHover, "")
    }

    // A row's exit may arrive after the chart's entry and clear what the
    // arc set: the pointer moving on over the arc sets it again.
    function test_anArcTakesTheHoverBackFromALateRowExit() {
        const view = makeView()
        const chart = findChild(view, "chart")
        const p = chart.pointInside("Users")
        mouseMove(chart, p.x, p.y)
        compare(AppState.storageHover, "Users")
        AppState.storageHover = ""
        mouseMove(chart, p.x + 2, p.y)
        compare(AppState.storageHover, "Users")
    }

    function test_hoverDimsTheOtherWedgesGradually() {
        const view = makeView()
        const chart = findChild(view, "chart")
        moveTo(chart, "Users")
        verify(chart.fading)
        verify(chart.shownOpacity("Applications") > 0.45)
        tryVerify(() => !chart.fading)
        compare(chart.shownOpacity("Users"), 1)
        compare(chart.shownOpacity("Users/ann"), 0.55)
        compare(chart.shownOpacity("Applications"), 0.45)
        compare(chart.shownOpacity("Applications/Games"), 0.25)
        // A name that is no child of the folder dims everything.
        AppState.storageHover = "nobody"
        tryVerify(() => !chart.fading)
        compare(chart.shownOpacity("Users"), 0.45)
        compare(centreText(view, "centreName").text, "Data")
    }

    function test_clickingAnArc_data() {
        return [
            { tag: "inner arc of a folder", arc: "Users", path: ["Users"] },
            { tag: "inner arc of a leaf", arc: "Library", path: [] },
            { tag: "the made-up remainder", arc: "System Data", path: [] },
            { tag: "outer arc of a leaf opens its owner", arc: "Users/Shared", path: ["Users"] },
            { tag: "outer arc of a folder opens two levels", arc: "Users/ann", path: ["Users", "ann"] },
        ]
    }

    function test_clickingAnArc(data) {
        const view = makeView()
        const chart = findChild(view, "chart")
        const p = chart.pointInside(data.arc)
        mouseMove(chart, p.x, p.y)
        compare(AppState.storageHover, data.arc.split("/")[0])
        mouseClick(chart, p.x, p.y)
        compare(AppState.storagePath, data.path)
        // Opening a folder clears the hover; a click that opens nothing keeps it.
        compare(AppState.storageHover, data.path.length > 0 ? "" : data.arc.split("/")[0])
    }

    function test_drillingFromTheLastTrailNotTheStoredPath() {
        // The stored path names a folder that is gone; the chart shows Users.
        AppState.storagePath = ["Users", "Gone"]
        const view = makeView()
        const chart = findChild(view, "chart")
        compare(chart.node.name, "Users")
        const p = chart.pointInside("ann")
        mouseClick(chart, p.x, p.y)
        compare(AppState.storagePath, ["Users", "ann"])
    }

    function test_theCentreGoesBack() {
        AppState.storagePath = ["Users", "ann"]
        const view = makeView()
        const centre = findChild(view, "centre")
        verify(centreText(view, "back").visible)
        AppState.storageHover = "Music"
        compare(centreText(view, "centreName").text, "Music")
        mouseClick(centre)
        compare(AppState.storagePath, ["Users"])
        compare(AppState.storageHover, "")
        compare(centreText(view, "centreName").text, "Users")
        mouseClick(centre)
        compare(AppState.storagePath, [])
        verify(!centreText(view, "back").visible)
        // At the root it stays there, and still clears the hover.
        AppState.storageHover = "Users"
        mouseClick(centre)
        compare(AppState.storagePath, [])
        compare(AppState.storageHover, "")
    }

    function test_theCentreTakesOnlyItsCircle() {
        AppState.storagePath = ["Users"]
        const view = makeView()
        const centre = findChild(view, "centre")
        // The top left corner of the centre's square lies on ann's inner arc.
        mouseClick(centre, 2, 2)
        compare(AppState.storagePath, ["Users", "ann"])
    }

    function test_aNewFolderGrowsInWhileTheOldOneLeaves() {
        const view = makeView()
        const chart = findChild(view, "chart")
        const p = chart.pointInside("Users")
        mouseClick(chart, p.x, p.y)
        compare(chart.node.name, "Users")
        compare(chart.segmentIds()[0], "ann")
        verify(chart.parent.scale < 1)
        tryCompare(chart.parent, "scale", 1)
        compare(chart.parent.opacity, 1)
        // Growing in under the resting pointer highlights nothing.
        compare(AppState.storageHover, "")
    }

    // What the window shows: each wedge in its colour where its arc lies,
    // the other wedges faded once the pointer picks one.
    function test_theArcsOnScreen() {
        const view = makeView()
        const chart = findChild(view, "chart")
        tryVerify(() => chart.drawn)
        waitForRendering(view)
        const at = id => {
            const p = chart.mapToItem(view, chart.pointInside(id))
            return grabImage(view).pixel(Math.round(p.x), Math.round(p.y))
        }
        const background = grabImage(view).pixel(5, view.height - 5)
        const users = at("Users")
        const applications = at("Applications")
        verify(Qt.colorEqual(users, Color.chartAccent), users)
        verify(Qt.colorEqual(applications, Color.chartSlate), applications)
        moveTo(chart, "Users")
        tryVerify(() => !chart.fading)
        waitForRendering(view)
        verify(Qt.colorEqual(at("Users"), users))
        const faded = at("Applications")
        fuzzyCompare(faded.r, 0.45 * applications.r + 0.55 * background.r, 0.02)
        fuzzyCompare(faded.b, 0.45 * applications.b + 0.55 * background.b, 0.02)
    }
}
