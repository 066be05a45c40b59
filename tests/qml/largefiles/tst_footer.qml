import QtQuick
import QtTest
import Tidwick
import "Screen.js" as Screen

// The footer: what is counted, the removal and its sentence, and which
// file the Quick Look button and Ctrl+Y preview.
TestCase {
    id: test

    name: "Footer"
    width: 1440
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
        AppState.fileMinMB = 100
        test.Window.window.requestActivate()
    }

    function cleanup() {
        AppState.quickLookURL = ""
    }

    function show() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function tick(view, index) {
        mouseClick(findChild(Screen.row(findChild(view, "fileList"), index), "checkBox"))
    }

    function footerText(view, name) {
        return findChild(findChild(view, "footer"), name).text
    }

    function remove(view) {
        const button = findChild(view, "removeButton")
        mouseClick(button)
        verify(!button.enabled)
        tryCompare(AppState, "isTrashingFiles", false)
    }

    function hint() {
        return "Double-click a file or press the eye to preview it with Quick Look."
    }

    // The main window's detail column at its smallest and at a wide window:
    // the whole note shows, inside the footer and clear of its buttons.
    function test_theNoteFitsTheFooter_data() {
        return [
            { tag: "the smallest window", width: 764 },
            { tag: "a wide window", width: 1384 },
        ]
    }

    function test_theNoteFitsTheFooter(data) {
        const view = show()
        view.width = data.width
        waitForRendering(view)
        const footer = findChild(view, "footer")
        const note = findChild(footer, "note")
        compare(note.text, hint())
        verify(!note.truncated, "the note is cut at " + note.width + " points")
        const top = note.mapToItem(footer, 0, 0).y
        verify(top >= 0 && top + note.height <= footer.height)
        const button = findChild(view, "quickLookButton")
        verify(note.mapToItem(footer, note.width, 0).x <= button.mapToItem(footer, 0, 0).x)
    }

    function test_anEmptyListCountsNothing() {
        const view = show()
        compare(findChild(view, "summary").text, "0 files · 1 KB")
        compare(footerText(view, "size"), "1 KB")
        compare(footerText(view, "count"), "0 files selected")
        compare(footerText(view, "note"), hint())
        verify(!findChild(view, "quickLookButton").enabled)
        verify(!findChild(view, "removeButton").enabled)
    }

    // A ticked file that a filter hides is neither counted nor removed; it
    // counts again once shown.
    function test_aHiddenTickStaysOutOfTheRemoval() {
        const paths = largeFiles.list([
            { name: "big.iso", bytes: 2e9, days: 1, reserve: true },
            { name: "small.iso", bytes: 160e6, days: 1 }
        ])
        const view = show()
        tick(view, 0)
        tick(view, 1)
        compare(footerText(view, "size"), "2.2 GB")
        compare(footerText(view, "count"), "2 files selected")
        AppState.fileMinMB = 1000
        compare(footerText(view, "size"), "2.0 GB")
        compare(footerText(view, "count"), "1 file selected")
        remove(view)
        compare(largeFiles.trashed(), [paths[0]])
        verify(largeFiles.exists(paths[1]))
        compare(footerText(view, "note"), "Moved 1 file to the Trash. Empty it to free 2.0 GB.")
        compare(footerText(view, "count"), "0 files selected")
        AppState.fileMinMB = 100
        compare(footerText(view, "size"), "160 MB")
        compare(footerText(view, "count"), "1 file selected")
        // Showing it again changed no tick: the sentence stays.
        compare(footerText(view, "note"), "Moved 1 file to the Trash. Empty it to free 2.0 GB.")
    }

    function test_theRemovalsSentence_data() {
        return [
            { tag: "one to the Trash", trash: true, ticks: 1, fail: false, button: "Move to Trash",
              note: "Moved 1 file to the Trash. Empty it to free 2.4 GB." },
            { tag: "three to the Trash", trash: true, ticks: 3, fail: false, button: "Move to Trash",
              note: "Moved 3 files to the Trash. Empty it to free 3.6 GB." },
            { tag: "one deleted", trash: false, ticks: 1, fail: false, button: "Delete",
              note: "Deleted 1 file. 2.4 GB freed." },
            { tag: "two deleted", trash: false, ticks: 2, fail: false, button: "Delete",
              note: "Deleted 2 files. 3.2 GB freed." },
            { tag: "one of two stuck", trash: true, ticks: 2, fail: true, button: "Move to Trash",
              note: "Moved 1 of 2 files. The rest couldn’t be removed." }
        ]
    }

    // The sentence outlasts the removal's own change to the ticks and
    // leaving the screen; the next tick brings the hint back.
    function test_theRemovalsSentence(data) {
        const paths = largeFiles.list([
            { name: "a.mov", bytes: 2.4e9, days: 1, reserve: true },
            { name: "b.mov", bytes: 800e6, days: 1, reserve: true },
            { name: "c.mov", bytes: 400e6, days: 1, reserve: true },
            { name: "d.mov", bytes: 300e6, days: 1, reserve: true }
        ])
        AppState.alwaysUseTrash = data.trash
        if (data.fail)
            largeFiles.failRemovalOf(paths[1])
        let view = show()
        compare(findChild(view, "removeButton").text, data.button)
        verify(!findChild(view, "removeButton").enabled)
        for (let i = 0; i < data.ticks; ++i)
            tick(view, i)
        verify(findChild(view, "removeButton").enabled)
        compare(footerText(view, "note"), hint())
        remove(view)
        compare(footerText(view, "note"), data.note)
        compare(largeFiles.exists(paths[0]), false)
        view.destroy()
        view = show()
        compare(footerText(view, "note"), data.note)
        tick(view, 0)
        compare(footerText(view, "note"), hint())
    }

    function test_whatQuickLookPreviews_data() {
        // Files listed largest first: a, b, c; "hidden" is below the size filter.
        return [
            { tag: "the focused file", focus: "b", ticks: ["c"], previews: "b" },
            { tag: "focus hidden: the first ticked", focus: "hidden", ticks: ["c", "b"], previews: "b" },
            { tag: "nothing ticked: the first listed", focus: "", ticks: [], previews: "a" },
            { tag: "a tick hidden: the first listed", focus: "", ticks: ["hidden"], previews: "a" }
        ]
    }

    function test_whatQuickLookPreviews(data) {
        const paths = largeFiles.list([
            { name: "a.mov", bytes: 3e9, days: 1 },
            { name: "b.mov", bytes: 2e9, days: 1 },
            { name: "c.mov", bytes: 1e9, days: 1 },
            { name: "hidden.mov", bytes: 50e6, days: 1 }
        ])
        const byName = { a: paths[0], b: paths[1], c: paths[2], hidden: paths[3] }
        AppState.fileSelection = data.ticks.map(name => byName[name])
        AppState.focusedFileID = data.focus === "" ? "" : byName[data.focus]
        const view = show()
        mouseClick(findChild(view, "quickLookButton"))
        compare(AppState.quickLookURL, byName[data.previews])
        AppState.quickLookURL = ""
        test.Window.window.requestActivate()
        tryCompare(test.Window.window, "active", true)
        keyClick(Qt.Key_Y, Qt.ControlModifier)
        compare(AppState.quickLookURL, byName[data.previews])
    }

    function test_ctrlYDoesNothingWithNothingListed() {
        largeFiles.list([{ name: "small.mov", bytes: 50e6, days: 1 }])
        const view = show()
        verify(!findChild(view, "quickLookButton").enabled)
        keyClick(Qt.Key_Y, Qt.ControlModifier)
        compare(AppState.quickLookURL, "")
        verify(!view.previewWindow.visible)
    }
}
