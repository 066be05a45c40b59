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

    // Tab reaches the button and the link in reading order, and Space or
    // Return works them; the version text is no Tab stop.
    function test_byKeysAlone() {
        const view = makeView()
        const button = findChild(view, "checkNow")
        const acknowledgements = findChild(view, "acknowledgements")
        keyClick(Qt.Key_Tab)
        verify(button.activeFocus)
        verify(findChild(button, "focusRing").visible)
        keyClick(Qt.Key_Tab)
        verify(acknowledgements.activeFocus)
        verify(findChild(acknowledgements, "focusRing").visible)
        keyClick(Qt.Key_Tab)
        verify(button.activeFocus, "Tab comes round to the first control")
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(acknowledgements.activeFocus)

        keyClick(Qt.Key_Return)
        verify(view.showAcknowledgements)
        verify(view.sheet.visible)
        mouseClick(findChild(view.sheet.contentItem, "done"))
        verify(!view.sheet)
    }

    function test_spaceOnTheButtonChecks() {
        const view = makeView()
        // A sheet shown by an earlier test may have taken the activation.
        test.Window.window.requestActivate()
        tryVerify(() => test.Window.active)
        const button = findChild(view, "checkNow")
        keyClick(Qt.Key_Tab)
        verify(button.activeFocus)
        keyClick(Qt.Key_Space)
        verify(!button.enabled, "Space starts a check")
        tryCompare(button, "enabled", true, 5000)
    }

    function test_screenReadersHearTheControls() {
        const view = makeView()
        const button = findChild(view, "checkNow")
        compare(button.Accessible.role, Accessible.Button)
        compare(button.Accessible.name, "Check for Updates…")
        const link = findChild(view, "acknowledgements")
        compare(link.Accessible.role, Accessible.Link)
        compare(link.Accessible.name, "Acknowledgements")
    }
}
