import QtQuick
import QtTest
import Tidwick
import "Screen.js" as Screen

// The table's rows: what each cell says, the badge, the stripes and the
// focus, and what the clicks and the context menu do.
TestCase {
    id: test

    name: "Rows"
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
        AppState.fileMinMB = 100
    }

    function show() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function rowOf(view, index) {
        return Screen.row(findChild(view, "fileList"), index)
    }

    function cell(row, name) {
        return findChild(row, name).text
    }

    function test_aRowShowsItsFile_data() {
        return [
            { tag: "in a folder", name: "Movies/Holiday 2019.mov", opened: 3, kind: FileKind.Video,
              cells: { name: "Holiday 2019.mov", kind: "Video", lastOpened: "3 days ago", size: "2.4 GB", location: "~/Movies" },
              ext: "MOV" },
            { tag: "never opened, in the home", name: "Installer.iso", kind: FileKind.DiskImage,
              cells: { name: "Installer.iso", kind: "Disk Images", lastOpened: "Never opened", size: "2.4 GB", location: "~" },
              ext: "ISO" },
            { tag: "without an extension", name: "Documents/Deep/Nested/core", opened: 400, kind: FileKind.Other,
              cells: { name: "core", kind: "Other", lastOpened: "1 year ago", size: "2.4 GB", location: "~/Documents/Deep/Nested" },
              ext: "" }
        ]
    }

    function test_aRowShowsItsFile(data) {
        const entry = { name: data.name, bytes: 2.4e9, days: 1, kind: data.kind }
        if (data.opened !== undefined)
            entry.opened = data.opened
        const paths = largeFiles.list([entry])
        const row = rowOf(show(), 0)
        for (const key in data.cells)
            compare(cell(row, key), data.cells[key], key)
        compare(cell(findChild(row, "badge"), "extension"), data.ext)
        compare(row.path, paths[0])
    }

    function test_theBadgeTakesItsKindsColour_data() {
        return [
            { tag: "video", kind: FileKind.Video, color: Color.chartAccent },
            { tag: "disk image", kind: FileKind.DiskImage, color: Color.chartGreen },
            { tag: "archive", kind: FileKind.Archive, color: Color.chartSlate },
            { tag: "audio", kind: FileKind.Audio, color: Color.chartPeach },
            { tag: "document", kind: FileKind.Document, color: Color.chartGrey },
            { tag: "other", kind: FileKind.Other, color: Color.chartSilver }
        ]
    }

    function test_theBadgeTakesItsKindsColour(data) {
        largeFiles.list([{ name: "file.bin", bytes: 1e9, days: 1, kind: data.kind }])
        compare(findChild(rowOf(show(), 0), "badge").color, data.color)
    }

    // Odd rows are striped; the focused row takes the accent wash, stripe or not.
    function test_theFocusColourWinsOverTheStripe() {
        largeFiles.list([
            { name: "a.mov", bytes: 3e9, days: 1 },
            { name: "b.mov", bytes: 2e9, days: 1 },
            { name: "c.mov", bytes: 1e9, days: 1 }
        ])
        const view = show()
        const backgrounds = [0, 1, 2].map(i => findChild(rowOf(view, i), "background"))
        compare(backgrounds[0].color, Qt.rgba(0, 0, 0, 0))
        compare(backgrounds[1].color, Color.hoverFill)
        compare(backgrounds[2].color, Qt.rgba(0, 0, 0, 0))
        mouseClick(rowOf(view, 1), 300, 18)
        compare(backgrounds[1].color, Color.accentWash)
        mouseClick(rowOf(view, 2), 300, 18)
        compare(backgrounds[1].color, Color.hoverFill)
        compare(backgrounds[2].color, Color.accentWash)
    }

    function test_clicksTickFocusAndPreview() {
        const paths = largeFiles.list([
            { name: "a.mov", bytes: 3e9, days: 1 },
            { name: "b.mov", bytes: 2e9, days: 1 }
        ])
        const view = show()
        const row = rowOf(view, 1)
        // A click on the row only focuses it.
        mouseClick(row, 300, 18)
        compare(AppState.focusedFileID, paths[1])
        compare(AppState.fileSelection, [])
        // The check box ticks and unticks, and focuses its row too.
        mouseClick(rowOf(view, 0), 300, 18)
        mouseClick(findChild(row, "checkBox"))
        compare(AppState.fileSelection, [paths[1]])
        compare(AppState.focusedFileID, paths[1])
        verify(row.selected)
        mouseClick(findChild(row, "checkBox"))
        compare(AppState.fileSelection, [])
        // A double click and the eye preview the file, focusing it first.
        mouseDoubleClickSequence(rowOf(view, 0), 300, 18)
        compare(AppState.quickLookURL, paths[0])
        compare(AppState.focusedFileID, paths[0])
        mouseClick(findChild(row, "eye"))
        compare(AppState.quickLookURL, paths[1])
        compare(AppState.focusedFileID, paths[1])
        AppState.quickLookURL = ""
    }

    function test_theContextMenu_data() {
        return [
            { tag: "Quick Look", index: 0, previewed: true, opened: false, revealed: false },
            { tag: "Open", index: 1, previewed: false, opened: true, revealed: false },
            { tag: "Show in Finder", index: 2, previewed: false, opened: false, revealed: true }
        ]
    }

    function test_theContextMenu(data) {
        const paths = largeFiles.list([
            { name: "a.mov", bytes: 3e9, days: 1 },
            { name: "Movies/b.mov", bytes: 2e9, days: 1 }
        ])
        const view = show()
        const menu = findChild(view, "fileTable").menu
        mouseClick(rowOf(view, 1), 300, 18, Qt.RightButton)
        tryCompare(menu, "opened", true)
        compare([0, 1, 2].map(i => menu.itemAt(i).text), ["Quick Look", "Open", "Show in Finder"])
        mouseClick(menu.itemAt(data.index))
        tryCompare(menu, "visible", false)
        compare(AppState.quickLookURL, data.previewed ? paths[1] : "")
        compare(AppState.focusedFileID, data.previewed ? paths[1] : "")
        // The desktop is handed the file off the main thread.
        tryVerify(() => fixture.openedURLs().length === (data.opened ? 1 : 0))
        compare(fixture.openedURLs(), data.opened ? ["file://" + paths[1]] : [])
        compare(fixture.revealedPaths(), data.revealed ? [paths[1]] : [])
        AppState.quickLookURL = ""
    }

    // Where nothing on the desktop takes the file, the footer says where it is.
    function test_nothingOpensTheFile_data() {
        return [
            { tag: "Open", index: 1, sentence: "Nothing could open b.mov. It is in the folder ~/Movies." },
            { tag: "Show in Finder", index: 2, sentence: "Nothing could show b.mov. It is in the folder ~/Movies." }
        ]
    }

    function test_nothingOpensTheFile(data) {
        largeFiles.list([
            { name: "a.mov", bytes: 3e9, days: 1 },
            { name: "Movies/b.mov", bytes: 2e9, days: 1 }
        ])
        fixture.setDesktopAnswers(false)
        const view = show()
        const note = findChild(findChild(view, "footer"), "note")
        const hint = note.text
        const menu = findChild(view, "fileTable").menu
        mouseClick(rowOf(view, 1), 300, 18, Qt.RightButton)
        tryCompare(menu, "opened", true)
        mouseClick(menu.itemAt(data.index))
        tryCompare(note, "text", data.sentence)
        AppState.clearOpenProblem()
        compare(note.text, hint)
    }

    // Right clicks on the right of a row, whose table reaches the window's
    // right edge: the menu turns back into the window instead of running
    // past it.
    function test_theContextMenuStaysInsideTheWindow_data() {
        return [
            { tag: "the size column", fromRight: 150 },
            { tag: "the right end", fromRight: 4 },
        ]
    }

    function test_theContextMenuStaysInsideTheWindow(data) {
        largeFiles.list([
            { name: "a.mov", bytes: 3e9, days: 1 },
            { name: "b.mov", bytes: 2e9, days: 1 }
        ])
        const view = show()
        const menu = findChild(view, "fileTable").menu
        const row = rowOf(view, 1)
        mouseClick(row, row.width - data.fromRight, row.height / 2, Qt.RightButton)
        tryCompare(menu, "opened", true)
        const window = row.Window
        const at = menu.parent.mapToItem(null, menu.x, menu.y)
        verify(at.x >= 0 && at.x + menu.width <= window.width,
               "menu from " + at.x + " to " + (at.x + menu.width) + " in " + window.width)
        verify(at.y >= 0 && at.y + menu.height <= window.height,
               "menu from " + at.y + " to " + (at.y + menu.height) + " in " + window.height)
        menu.close()
        tryCompare(menu, "visible", false)
    }
}
