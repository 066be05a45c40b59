import QtQuick
import QtTest
import Tidwick

// The ignore list section over a real AppState: folders added through the
// chooser (several at once, or none when cancelled), shown with "~", marked
// when missing, shown in the file manager and removed.
TestCase {
    id: test

    name: "IgnoreList"
    width: 900
    height: 900
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        SettingsView {
            width: 900
            height: 900
        }
    }

    function init() {
        settings.reset()
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    // The folder rows in the order shown.
    function rowsOf(view) {
        const repeater = findChild(view, "ignoredFolders")
        const rows = []
        for (let i = 0; i < repeater.count; ++i)
            rows.push(repeater.itemAt(i).item)
        return rows
    }

    function test_withNoFoldersOnlyTheAddButtonShows() {
        const view = makeView()
        compare(rowsOf(view).length, 0)
        const add = findChild(view, "addFolder")
        verify(add.visible)
        compare(add.text, "Add Folder…")
        const section = findChild(view, "ignoreListSection")
        compare(findChild(section, "description").text,
                "Tidwick never looks inside these folders or suggests anything from them.")
    }

    function test_foldersChosenTogetherAreAddedInOrderAndSaved() {
        const first = settings.folder("Projects/old")
        const second = settings.folder("Movies/Exports")
        const view = makeView()
        mouseClick(findChild(view, "addFolder"))
        compare(settings.chooserCount(), 1)
        const choice = settings.lastChoice()
        compare(choice.message, "Tidwick won’t look inside these folders or suggest anything from them.")
        compare(choice.acceptLabel, "Ignore")
        compare(choice.startFolder, settings.homePath(""))
        // Nothing changes while the chooser is open.
        compare(AppState.ignoredFolders, [])
        settings.choose(["file://" + first, second + "/"])
        compare(AppState.ignoredFolders, [first, second])
        const rows = rowsOf(view)
        compare(rows.length, 2)
        compare(findChild(rows[0], "path").text, "~/Projects/old")
        compare(findChild(rows[1], "path").text, "~/Movies/Exports")
        compare(settings.savedSettings().ignoredFolders, [first, second])
        compare(settings.settingsAfterRestart().ignoredFolders, [first, second])
    }

    function test_aCancelledChooserChangesNothing() {
        const kept = settings.folder("Keep")
        AppState.ignoredFolders = [kept]
        const view = makeView()
        mouseClick(findChild(view, "addFolder"))
        settings.cancelChooser()
        compare(AppState.ignoredFolders, [kept])
        compare(rowsOf(view).length, 1)
        compare(settings.savedSettings().ignoredFolders, [kept])
    }

    // The list changing while a row fades (another folder removed at once)
    // takes the row away early: its folder still goes.
    function test_aRowTakenAwayWhileFadingStillRemovesItsFolder() {
        const kept = settings.folder("Keep")
        const first = settings.folder("First")
        const second = settings.folder("Second")
        AppState.ignoredFolders = [kept, first, second]
        const view = makeView()
        mouseClick(findChild(rowsOf(view)[1], "remove"))
        AppState.removeIgnoredFolder(second)
        tryVerify(() => AppState.ignoredFolders.length === 1)
        compare(AppState.ignoredFolders, [kept])
        compare(settings.savedSettings().ignoredFolders, [kept])
    }

    function test_anExistingFolderCanBeShownAndRemoved() {
        const kept = settings.folder("Keep")
        const gone = settings.folder("Gone")
        AppState.ignoredFolders = [kept, gone]
        const view = makeView()
        let rows = rowsOf(view)
        compare(findChild(rows[0], "symbol").name, "folder")
        compare(rows[0].tooltip, kept)
        mouseClick(findChild(rows[0], "showInFinder"))
        compare(fixture.revealedPaths(), [kept])
        mouseClick(findChild(rows[1], "remove"))
        // The row fades out first, then the folder leaves the list.
        verify(rows[1].leaving)
        compare(AppState.ignoredFolders, [kept, gone])
        tryVerify(() => AppState.ignoredFolders.length === 1)
        compare(AppState.ignoredFolders, [kept])
        tryVerify(() => rowsOf(view).length === 1)
        compare(settings.savedSettings().ignoredFolders, [kept])
    }

    // Where nothing on the desktop shows the folder, the list says where it is.
    function test_nothingShowsTheFolder() {
        const kept = settings.folder("Keep")
        AppState.ignoredFolders = [kept]
        fixture.setDesktopAnswers(false)
        const view = makeView()
        const problem = findChild(view, "openProblem")
        verify(!problem.visible)
        mouseClick(findChild(rowsOf(view)[0], "showInFinder"))
        tryVerify(() => problem.visible)
        verify(problem.text.startsWith("Nothing could show Keep. It is in "), problem.text)
    }

    // Gone from the disk: a question mark, a dimmed path, a tooltip that
    // says so, and only "Remove"; it shows once the disk has been asked again.
    function test_aMissingFolderIsMarkedAndCanOnlyBeRemoved() {
        const kept = settings.folder("Keep")
        const gone = settings.folder("Gone")
        AppState.ignoredFolders = [kept, gone]
        const view = makeView()
        settings.remove(gone)
        settings.becomeActive()
        tryVerify(() => findChild(rowsOf(view)[1], "symbol").name === "questionmark.folder")
        const row = rowsOf(view)[1]
        compare(findChild(row, "path").color, Color.textTertiary)
        compare(row.tooltip, gone + " no longer exists")
        verify(!findChild(row, "showInFinder").visible)
        verify(findChild(row, "remove").visible)
        // The other row is untouched.
        compare(findChild(rowsOf(view)[0], "symbol").name, "folder")
        compare(findChild(rowsOf(view)[0], "path").color, Color.textPrimary)
    }

    // A folder outside the home folder is shown as it is.
    function test_aPathOutsideTheHomeFolderIsShownWhole() {
        AppState.ignoredFolders = ["/opt/elsewhere"]
        const view = makeView()
        tryVerify(() => findChild(rowsOf(view)[0], "symbol").name === "questionmark.folder")
        compare(findChild(rowsOf(view)[0], "path").text, "/opt/elsewhere")
    }
}
