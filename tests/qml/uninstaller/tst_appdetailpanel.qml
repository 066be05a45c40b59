import QtQuick
import QtQuick.Controls
import QtTest
import Tidwick

// The detail panel over a real AppState and real bundles: its parts and
// ticks, the button's texts and size, the question before a running
// application is quit, and the result banner.
TestCase {
    id: test

    name: "AppDetailPanel"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    property Item view

    Component {
        id: viewComponent

        UninstallerView {
            width: 960
            height: 680
        }
    }

    function init() {
        uninstaller.reset()
    }

    // The screen with one application chosen; returns its panel.
    function panelFor(bundle) {
        uninstaller.listApps()
        AppState.chooseApp(bundle)
        view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        tryVerify(() => view.complete)
        const panel = findChild(view, "detailPanel")
        verify(panel.visible)
        return panel
    }

    // The part rows in their order, laid out: a tick makes them anew.
    function rows(panel) {
        const found = []
        const column = findChild(panel, "partsCard").contentItem
        waitForItemPolished(column)
        waitForItemPolished(findChild(panel, "partsColumn"))
        for (let i = 0; i < column.children.length; ++i) {
            if (column.children[i].objectName === "partRow")
                found.push(column.children[i])
        }
        return found
    }

    function untick(row) {
        mouseClick(findChild(row, "check"))
    }

    function button(panel) {
        return findChild(panel, "removeButton")
    }

    function kiwi() {
        return uninstaller.addApp({ name: "Kiwi", bytes: 400000, daysAgo: 3, launchAgents: 1,
                                    parts: [{ kind: "Caches", bytes: 30000000 }] })
    }

    function test_headerAndParts() {
        const bundle = uninstaller.addApp({ name: "Kiwi", version: null, bytes: 20000,
                                            parts: [{ kind: "Containers", bytes: 8000, unreadable: true }] })
        const panel = panelFor(bundle)
        compare(findChild(panel, "name").text, "Kiwi")
        compare(findChild(panel, "details").text, "Version — · Never opened")
        const list = rows(panel)
        compare(list.length, 2)
        compare(findChild(list[0], "kind").text, "Application")
        compare(findChild(list[1], "size").text, "—")
        verify(findChild(list[0], "hairline").visible)
        verify(!findChild(list[1], "hairline").visible)
        verify(findChild(panel, "unreadableNote").visible)
        verify(!findChild(panel, "launchAgentsNote").visible)
        compare(findChild(panel, "removalNote").text, "Everything goes to the Trash first.")
        AppState.alwaysUseTrash = false
        compare(findChild(panel, "removalNote").text, "Everything is deleted right away.")
    }

    function test_oneLonePartHasNoHairline() {
        const panel = panelFor(uninstaller.addApp({ name: "Fig", daysAgo: 2 }))
        compare(findChild(panel, "details").text, "Version 1.0 · Opened 2 days ago")
        const list = rows(panel)
        compare(list.length, 1)
        verify(!findChild(list[0], "hairline").visible)
        verify(!findChild(panel, "unreadableNote").visible)
    }

    function test_ticksDecideTheButton() {
        const panel = panelFor(kiwi())
        compare(rows(panel).length, 3)
        compare(button(panel).text, "Uninstall Completely")
        compare(findChild(panel, "removalSize").text, "30 MB")
        // The 30 MB cache unticked: the size follows, the label does not.
        untick(rows(panel)[1])
        verify(findChild(panel, "removalSize").text.endsWith(" KB"))
        compare(button(panel).text, "Uninstall Completely")
        // The launch agent unticked still shows its note.
        untick(rows(panel)[2])
        verify(findChild(panel, "launchAgentsNote").visible)
        // Only the bundle left: unticked, nothing remains to remove.
        untick(rows(panel)[0])
        compare(button(panel).text, "Remove Leftovers")
        compare(findChild(panel, "removalSize").text, "1 KB")
        verify(!button(panel).enabled)
        compare(AppState.excludedAppParts.length, 3)
        // Ticked again, the bundle brings the label back.
        mouseClick(findChild(rows(panel)[0], "check"))
        compare(button(panel).text, "Uninstall Completely")
        verify(button(panel).enabled)
    }

    function test_leftoversOfARunningAppGoAtOnce() {
        const bundle = kiwi()
        uninstaller.setRunning(bundle, true)
        const panel = panelFor(bundle)
        tryVerify(() => AppState.selectedAppRunning)
        untick(rows(panel)[0])
        compare(button(panel).text, "Remove Leftovers")
        mouseClick(button(panel))
        tryVerify(() => AppState.uninstallResult !== undefined && !AppState.isUninstalling)
        verify(!findChild(panel, "quitConfirmation").opened)
        compare(uninstaller.quitRequests(), [])
        verify(uninstaller.exists(bundle))
        const sentence = findChild(findChild(panel, "banner"), "sentence")
        compare(sentence.text, "Leftovers moved to the Trash. Empty it to free 30 MB.")
        // The sentence tells where they went, whatever the setting says later.
        AppState.alwaysUseTrash = false
        compare(sentence.text, "Leftovers moved to the Trash. Empty it to free 30 MB.")
    }

    function test_aRunningAppIsQuitOnlyWhenTheUserSaysSo() {
        const bundle = kiwi()
        uninstaller.setRunning(bundle, true)
        const panel = panelFor(bundle)
        tryVerify(() => AppState.selectedAppRunning)
        const dialog = findChild(panel, "quitConfirmation")
        mouseClick(button(panel))
        tryVerify(() => dialog.opened)
        compare(findChild(dialog.contentItem, "title").text, "Quit Kiwi and uninstall it?")
        compare(findChild(dialog.contentItem, "message").text, "Kiwi is open. Unsaved changes in it may be lost.")
        // Quitting may lose work: it is not the filled default, and the
        // keyboard starts on Cancel.
        verify(!findChild(dialog.contentItem, "quitButton").prominent)
        verify(findChild(dialog.contentItem, "cancelButton").activeFocus)
        // Cancel leaves everything as it was, the focus back on the button.
        mouseClick(findChild(dialog.contentItem, "cancelButton"))
        tryVerify(() => !dialog.visible)
        tryVerify(() => button(panel).activeFocus)
        wait(30)
        verify(!AppState.isUninstalling)
        compare(uninstaller.quitRequests(), [])
        verify(uninstaller.exists(bundle))

        mouseClick(button(panel))
        tryVerify(() => dialog.opened)
        mouseClick(findChild(dialog.contentItem, "quitButton"))
        tryVerify(() => AppState.uninstallResult !== undefined && !AppState.isUninstalling)
        compare(uninstaller.quitRequests(), [bundle])
        verify(!uninstaller.exists(bundle))
        // Kiwi is gone from the list: nothing is left to show but the outcome.
        verify(findChild(view, "emptyPanel").visible)
        compare(findChild(findChild(view, "emptyBanner"), "sentence").text,
                "Kiwi moved to the Trash. Empty it to free 30 MB.")
        compare(findChild(view, "panelNote").text, "Select an app to see what it keeps on your Mac.")
    }

    function test_aLaunchSinceTheLastLookStillAsks() {
        const bundle = kiwi()
        const panel = panelFor(bundle)
        wait(30)
        verify(!AppState.selectedAppRunning)
        uninstaller.setRunning(bundle, true)
        mouseClick(button(panel))
        tryVerify(() => findChild(panel, "quitConfirmation").opened)
        verify(uninstaller.exists(bundle))
        findChild(panel, "quitConfirmation").close()
    }

    function test_anAppThatWontQuitStaysWithASentence() {
        const bundle = kiwi()
        uninstaller.setRunning(bundle, true)
        uninstaller.setQuits(false)
        const panel = panelFor(bundle)
        tryVerify(() => AppState.selectedAppRunning)
        mouseClick(button(panel))
        const dialog = findChild(panel, "quitConfirmation")
        tryVerify(() => dialog.opened)
        mouseClick(findChild(dialog.contentItem, "quitButton"))
        verify(AppState.isUninstalling || AppState.uninstallResult !== undefined)
        tryVerify(() => !AppState.isUninstalling, 5000)
        verify(uninstaller.exists(bundle))
        const banner = findChild(panel, "banner")
        verify(banner.visible)
        verify(!banner.removed)
        compare(findChild(banner, "sentence").text, "Kiwi didn’t quit. Quit it yourself, then try again.")
        verify(button(panel).enabled)
    }

    function test_whileRemovingTheButtonSpinsAndWaits() {
        const bundle = kiwi()
        const panel = panelFor(bundle)
        untick(rows(panel)[0])
        mouseClick(button(panel))
        verify(AppState.isUninstalling)
        verify(findChild(panel, "removeSpinner").visible)
        verify(!button(panel).enabled)
        tryVerify(() => !AppState.isUninstalling)
        verify(!findChild(panel, "removeSpinner").visible)
    }

    function test_deletedLeftoversNameLeftovers() {
        const bundle = kiwi()
        AppState.alwaysUseTrash = false
        const panel = panelFor(bundle)
        untick(rows(panel)[0])
        untick(rows(panel)[2])
        mouseClick(button(panel))
        tryVerify(() => AppState.uninstallResult !== undefined && !AppState.isUninstalling)
        compare(findChild(findChild(panel, "banner"), "sentence").text, "Leftovers deleted. 30 MB freed.")
    }
}
