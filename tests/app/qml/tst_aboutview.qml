import QtQuick
import QtTest
import Tidwick

TestCase {
    id: test

    name: "AboutView"
    width: 400
    height: 500
    visible: true
    when: windowShown

    Component {
        id: viewComponent

        AboutView {}
    }

    function makeView() {
        const view = createTemporaryObject(viewComponent, test)
        waitForRendering(view)
        return view
    }

    function cleanup() {
        Updater.dismissOutcome()
    }

    function test_theUpdateButtonFollowsCanCheckNow() {
        const view = makeView()
        const button = findChild(view, "checkNow")
        verify(button.enabled)
        Updater.checkNow()
        verify(!button.enabled)
        tryCompare(button, "enabled", true, 5000)
    }

    function test_theLinks() {
        const view = makeView()
        const website = findChild(view, "website")
        const acknowledgements = findChild(view, "acknowledgements")
        // This build names no web site, so its link is hidden.
        verify(!AppInfo.hasWebsite)
        verify(!website.visible)
        verify(acknowledgements.visible)
        verify(!view.sheet)
        mouseClick(acknowledgements)
        verify(view.showAcknowledgements)
        verify(view.sheet.visible)
        verify(findChild(view.sheet.contentItem, "acknowledgementsText").text.indexOf("libplist") >= 0)
        mouseClick(findChild(view.sheet.contentItem, "done"))
        verify(!view.showAcknowledgements)
        verify(!view.sheet)
    }

    function test_theVersionIsSelectable() {
        const view = makeView()
        const version = findChild(view, "versionText")
        compare(version.text, AppInfo.versionText)
        verify(version.selectByMouse)
        verify(version.readOnly)
        version.selectAll()
        compare(version.selectedText, AppInfo.versionText)
    }
}
