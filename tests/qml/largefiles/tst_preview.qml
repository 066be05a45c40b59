import QtQuick
import QtTest
import Tidwick

// The preview window: what it shows of each kind of file, stepping through
// the listed files, closing, and files that go while it shows them.
TestCase {
    id: test

    name: "Preview"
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

    property var paths: []

    // Listed largest first: the film, the picture, the log.
    function init() {
        fixture.reset()
        largeFiles.reset()
        paths = largeFiles.list([
            { name: "Movies/Film.mov", bytes: 3e9, days: 1, kind: FileKind.Video },
            { name: "Pictures/Sunset.png", bytes: 2e9, days: 1, kind: FileKind.Document, content: "image" },
            { name: "Logs/server.log", bytes: 1e9, days: 1, kind: FileKind.Other, content: "text" }
        ])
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

    // The preview window, open on the listed file at `index` and in front.
    function previewAt(view, index) {
        AppState.previewFile(paths[index])
        const window = view.previewWindow
        tryCompare(window, "active", true)
        tryVerify(() => window.preview.status !== FilePreview.Loading)
        return window
    }

    function test_aPictureIsDecodedToFitTheWindow() {
        const window = previewAt(show(), 1)
        const preview = window.preview
        compare(preview.status, FilePreview.Image)
        compare(preview.imageSize, Qt.size(2400, 1600))
        // Decoded to fit the preview's place in the window, not at its own size.
        const ratio = window.screen.devicePixelRatio
        verify(preview.decodedSize.width <= Math.ceil(preview.width * ratio), preview.decodedSize.width)
        verify(preview.decodedSize.height <= Math.ceil(preview.height * ratio), preview.decodedSize.height)
        verify(preview.decodedSize.width >= Math.floor(preview.width * ratio) - 1
               || preview.decodedSize.height >= Math.floor(preview.height * ratio) - 1)
        fuzzyCompare(preview.decodedSize.width / preview.decodedSize.height, 1.5, 0.01)
        compare(window.title, "Sunset.png")
        compare(findChild(window.contentItem, "position").text, "2 of 3")
    }

    function test_aTextShowsItsStart() {
        const window = previewAt(show(), 2)
        compare(window.preview.status, FilePreview.Text)
        const text = findChild(window.contentItem, "previewText")
        verify(text.visible)
        verify(text.text.startsWith("line 1: the quick brown fox\nline 2: the quick brown fox\n"))
        compare(text.text.length, 64 * 1024)
        verify(findChild(window.contentItem, "previewNote").text.startsWith("The first 64 KB of "))
    }

    function test_anyOtherFileShowsItsFacts() {
        const window = previewAt(show(), 0)
        compare(window.preview.status, FilePreview.Info)
        const content = window.contentItem
        compare(findChild(content, "factsName").text, "Film.mov")
        compare(findChild(findChild(content, "factsBadge"), "extension").text, "MOV")
        compare(findChild(content, "factsBadge").color, Color.chartAccent)
        // The type in the desktop's words, then the size on disk.
        verify(/^.+ · \d+ KB$/.test(findChild(content, "factsType").text), findChild(content, "factsType").text)
        verify(findChild(content, "factsModified").text.startsWith("Modified "))
        compare(findChild(content, "factsProblem").visible, false)
    }

    // The arrows step in list order and stop at the ends.
    function test_steppingThroughTheList() {
        const window = previewAt(show(), 0)
        const steps = [
            { key: Qt.Key_Right, at: 1 }, { key: Qt.Key_Down, at: 2 }, { key: Qt.Key_Right, at: 2 },
            { key: Qt.Key_Left, at: 1 }, { key: Qt.Key_Up, at: 0 }, { key: Qt.Key_Up, at: 0 }
        ]
        for (const step of steps) {
            keyClick(step.key)
            compare(AppState.quickLookURL, paths[step.at], "after key " + step.key)
            compare(AppState.quickLookIndex, step.at)
        }
        mouseClick(findChild(window.contentItem, "next"))
        compare(AppState.quickLookURL, paths[1])
        mouseClick(findChild(window.contentItem, "previous"))
        compare(AppState.quickLookURL, paths[0])
        // Stepping leaves the focused row alone.
        compare(AppState.focusedFileID, paths[0])
    }

    // Where nothing on the desktop opens the file, the window says where it
    // is, for that file only.
    function test_nothingOpensTheFile() {
        fixture.setDesktopAnswers(false)
        const window = previewAt(show(), 0)
        const problem = findChild(window.contentItem, "openProblem")
        verify(!problem.visible)
        mouseClick(findChild(window.contentItem, "open"))
        tryCompare(problem, "text", "Nothing could open Film.mov. It is in the folder ~/Movies.")
        verify(problem.visible)
        mouseClick(findChild(window.contentItem, "next"))
        verify(!problem.visible)
    }

    function test_closing_data() {
        return [
            { tag: "Space", key: Qt.Key_Space },
            { tag: "Escape", key: Qt.Key_Escape },
            { tag: "the window's close", key: 0 }
        ]
    }

    function test_closing(data) {
        const view = show()
        const window = previewAt(view, 1)
        if (data.key)
            keyClick(data.key)
        else
            window.close()
        compare(AppState.quickLookURL, "")
        tryCompare(window, "visible", false)
        // And it opens again.
        previewAt(view, 2)
    }

    function test_theFileItShowsIsRemoved() {
        const view = show()
        const window = previewAt(view, 1)
        AppState.fileSelection = [paths[1]]
        mouseClick(findChild(view, "removeButton"))
        tryCompare(AppState, "isTrashingFiles", false)
        compare(AppState.quickLookURL, "")
        tryCompare(window, "visible", false)
    }

    function test_theFileIsGoneFromTheDisk() {
        largeFiles.deleteFile(paths[1])
        const window = previewAt(show(), 1)
        compare(window.preview.status, FilePreview.Info)
        compare(findChild(window.contentItem, "factsProblem").text, "This file isn’t there any more.")
        compare(findChild(window.contentItem, "factsName").text, "Sunset.png")
    }

    function test_leavingTheScreenEndsThePreview() {
        const view = show()
        previewAt(view, 0)
        view.destroy()
        tryCompare(AppState, "quickLookURL", "")
    }
}
