import QtQuick
import QtTest
import Tidwick

TestCase {
    id: test

    name: "UpdatesSection"
    width: 640
    height: 240
    visible: true
    when: windowShown

    Component {
        id: sectionComponent

        UpdatesSection {
            width: 600
        }
    }

    function makeSection() {
        const section = createTemporaryObject(sectionComponent, test)
        waitForRendering(section)
        return section
    }

    function cleanup() {
        Updater.dismissOutcome()
        Updater.checksAutomatically = false
        Updater.downloadsAutomatically = false
    }

    function test_theButtonFollowsCanCheckNow() {
        const section = makeSection()
        const button = findChild(section, "checkNow")
        verify(Updater.canCheckNow)
        verify(button.enabled)
        mouseClick(button)
        // The slow feed keeps the check running until its time limit.
        verify(!Updater.canCheckNow)
        verify(!button.enabled)
        tryCompare(button, "enabled", true, 5000)
        verify(Updater.showsOutcome)
        compare(Updater.outcomeTitle, "Tidwick couldn’t check for updates.")
    }

    function test_theTogglesWriteThrough() {
        const section = makeSection()
        const checks = findChild(section, "checksAutomatically")
        const downloads = findChild(section, "downloadsAutomatically")
        verify(!checks.checked)
        verify(!downloads.enabled)
        mouseClick(checks)
        verify(Updater.checksAutomatically)
        verify(checks.checked)
        verify(downloads.enabled)
        mouseClick(downloads)
        verify(Updater.downloadsAutomatically)
        // Turning checks off greys the download toggle and keeps its value.
        mouseClick(checks)
        verify(!Updater.checksAutomatically)
        verify(!downloads.enabled)
        verify(downloads.checked)
        // A change made elsewhere shows at once.
        Updater.checksAutomatically = true
        verify(checks.checked)
    }

    // With a feed there is nothing to explain.
    function test_noReasonWhereChecksWork() {
        const section = makeSection()
        compare(Updater.unavailableReason, "")
        verify(!findChild(section, "unavailableReason").visible)
    }

    function test_theVersionText() {
        const section = makeSection()
        compare(findChild(section, "versionText").text, AppInfo.versionText)
    }
}
