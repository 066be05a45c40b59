import QtQuick
import QtTest
import Tidwick
import "Screen.js" as Screen

// The filter bar, the summary and the table's messages over a real
// AppState's files.
TestCase {
    id: test

    name: "Filters"
    width: 1000
    height: 720
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        LargeFilesView {
            width: 960
            height: 680
        }
    }

    function init() {
        fixture.reset()
        largeFiles.reset()
    }

    // 2.4 GB, 800 MB, 300 MB and 160 MB, idle for 400, 200, 10 and 30 days.
    function listFour() {
        return largeFiles.list([
            { name: "Movies/Holiday.mov", bytes: 2.4e9, days: 400, kind: FileKind.Video },
            { name: "Downloads/ubuntu.iso", bytes: 800e6, days: 200, kind: FileKind.DiskImage },
            { name: "Documents/Photos.zip", bytes: 300e6, days: 10, kind: FileKind.Archive },
            { name: "Music/take.aif", bytes: 160e6, days: 30, kind: FileKind.Audio }
        ])
    }

    function show() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function clickSegment(view, control, index) {
        mouseClick(findChild(findChild(view, control), "segment" + index))
    }

    function chooseKind(view, index) {
        const picker = findChild(view, "kindPicker")
        mouseClick(picker)
        tryCompare(picker.menu, "opened", true)
        mouseClick(picker.menu.itemAt(index))
        tryCompare(picker.menu, "visible", false)
    }

    function test_theFiltersNarrowTheList_data() {
        // Kind menu entries: 0 "All kinds", 1 the divider, then the kinds.
        return [
            { tag: "at first", size: -1, age: -1, kind: -1, names: ["Holiday.mov", "ubuntu.iso"],
              summary: "2 files · 3.2 GB" },
            { tag: "100 MB+", size: 0, age: -1, kind: -1,
              names: ["Holiday.mov", "ubuntu.iso", "Photos.zip", "take.aif"], summary: "4 files · 3.7 GB" },
            { tag: "1 GB+", size: 2, age: -1, kind: -1, names: ["Holiday.mov"], summary: "1 file · 2.4 GB" },
            { tag: "6+ months", size: 0, age: 1, kind: -1, names: ["Holiday.mov", "ubuntu.iso"],
              summary: "2 files · 3.2 GB" },
            { tag: "1+ year", size: 0, age: 2, kind: -1, names: ["Holiday.mov"], summary: "1 file · 2.4 GB" },
            { tag: "archives", size: 0, age: -1, kind: 4, names: ["Photos.zip"], summary: "1 file · 300 MB" },
            { tag: "all kinds again", size: 0, age: 0, kind: 0,
              names: ["Holiday.mov", "ubuntu.iso", "Photos.zip", "take.aif"], summary: "4 files · 3.7 GB" },
            { tag: "nothing", size: 2, age: -1, kind: 5, names: [], summary: "0 files · 1 KB" }
        ]
    }

    function test_theFiltersNarrowTheList(data) {
        listFour()
        const view = show()
        if (data.size >= 0)
            clickSegment(view, "sizeControl", data.size)
        if (data.age >= 0)
            clickSegment(view, "ageControl", data.age)
        if (data.kind >= 0)
            chooseKind(view, data.kind)
        compare(Screen.names(findChild(view, "fileList")), data.names)
        compare(findChild(view, "summary").text, data.summary)
    }

    // A filter that takes every other file out: the rows on screen show the
    // files left, with their own ticks, not the ones they showed before.
    function test_rowsOnScreenFollowAScatteredChange() {
        const files = []
        for (let i = 0; i < 160; ++i)
            files.push({ name: "Movies/f" + i + (i % 2 ? ".m4a" : ".mov"), bytes: (1000 - i) * 1e6, days: 1,
                         kind: i % 2 ? FileKind.Audio : FileKind.Video })
        const paths = largeFiles.list(files)
        AppState.fileMinMB = 100
        AppState.fileSelection = [paths[2]]
        const view = show()
        const list = findChild(view, "fileList")
        compare(list.count, 160)
        verify(list.itemAtIndex(1).name === "f1.m4a")

        AppState.fileKind = FileKind.Video
        compare(list.count, 80)
        waitForRendering(list)
        for (let i = 0; i < 4; ++i) {
            const row = list.itemAtIndex(i)
            compare(row.name, "f" + 2 * i + ".mov")
            compare(findChild(row, "checkBox").checkState, i === 1 ? CheckState.on : CheckState.off)
        }
        compare(findChild(view, "summary").text, "80 files · 73.7 GB")
    }

    function test_theControlsShowTheState() {
        AppState.fileMinMB = 1000
        AppState.fileMinMonths = 12
        AppState.fileKind = FileKind.Document
        const view = show()
        verify(findChild(findChild(view, "sizeControl"), "segment2").selected)
        verify(findChild(findChild(view, "ageControl"), "segment2").selected)
        compare(findChild(view, "kindLabel").text, "Documents")
        AppState.fileKind = undefined
        compare(findChild(view, "kindLabel").text, "All kinds")
        const menu = findChild(view, "kindPicker").menu
        const labels = []
        for (let i = 0; i < menu.count; ++i)
            labels.push(menu.itemAt(i).text ?? "")
        compare(labels, ["All kinds", "", "Video", "Disk Images", "Archives", "Audio", "Documents", "Other"])
    }

    function test_oneFileIsSingular() {
        largeFiles.list([{ name: "Movies/Film.mov", bytes: 512.4e6, days: 1, kind: FileKind.Video }])
        const view = show()
        compare(findChild(view, "summary").text, "1 file · 512 MB")
    }

    function test_theTableSaysWhyItIsEmpty_data() {
        return [
            { tag: "searching", searching: true, found: false, message: "Looking for large files…" },
            { tag: "nothing found", searching: false, found: false, message: "No files over 100 MB in your home folder." },
            { tag: "all hidden", searching: false, found: true, message: "Nothing this big or this old. Nice." }
        ]
    }

    function test_theTableSaysWhyItIsEmpty(data) {
        if (data.found)
            largeFiles.list([{ name: "Music/take.aif", bytes: 160e6, days: 30, kind: FileKind.Audio }])
        if (data.searching)
            largeFiles.forgetLastSearch()
        const view = show()
        const message = findChild(view, "emptyMessage")
        verify(message.visible)
        compare(findChild(message, "emptyText").text, data.message)
        compare(findChild(message, "spinner").visible, data.searching)
        compare(findChild(view, "searching").visible, data.searching)
        compare(findChild(view, "searchAgain").visible, !data.searching)
        largeFiles.finishSearch()
        compare(findChild(view, "searching").visible, false)
    }

    // Showing the screen searches only when the last search is old; a
    // forced search keeps the rows in place, its spinner in the title row.
    function test_searchingAgain() {
        listFour()
        let view = show()
        verify(!AppState.isScanningFiles)
        view.destroy()
        largeFiles.forgetLastSearch()
        view = show()
        verify(AppState.isScanningFiles)
        largeFiles.finishSearch()
        mouseClick(findChild(view, "searchAgain"))
        verify(AppState.isScanningFiles)
        verify(findChild(view, "searching").visible)
        verify(!findChild(view, "emptyMessage").visible)
        compare(Screen.names(findChild(view, "fileList")), ["Holiday.mov", "ubuntu.iso"])
        largeFiles.finishSearch()
        compare(Screen.names(findChild(view, "fileList")), ["Holiday.mov", "ubuntu.iso"])
    }

    // The overview's card and the sidebar's page both lead here.
    Component {
        id: detailComponent

        DetailView {
            width: 960
            height: 680
        }
    }

    function test_theLargePageShowsTheScreen() {
        const detail = createTemporaryObject(detailComponent, test)
        AppState.selection = SidebarItem.Large
        waitForRendering(detail)
        verify(findChild(detail, "largeFilesView"))
    }
}
