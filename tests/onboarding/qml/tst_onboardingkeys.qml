import QtQuick
import QtTest
import Tidwick

// The onboarding by keys alone, over a real AppState: Tab reaches each
// step's buttons in reading order with the focus ring, Space or Return works
// the focused one, and a step coming on screen takes the keyboard.
TestCase {
    id: test

    name: "OnboardingKeys"
    width: 1000
    height: 660
    visible: true
    when: windowShown

    Component {
        id: onboardingComponent

        OnboardingView {
            width: 980
            height: 640
        }
    }

    function init() {
        verify(fixture.firstRun())
    }

    function cleanup() {
        fixture.releaseNotificationAnswer()
    }

    function launch() {
        // Keys go to the active window; an earlier test's window may hold that.
        test.Window.window.requestActivate()
        tryVerify(() => test.Window.active)
        const view = createTemporaryObject(onboardingComponent, test)
        verify(view)
        waitForRendering(view)
        return view
    }

    function slot(view, step) {
        return findChild(view, step + "Slot")
    }

    function settledOn(view, step) {
        const shown = slot(view, step)
        tryCompare(shown, "place", 0)
        for (const other of ["welcome", "access", "notifications"]) {
            if (other !== step)
                tryCompare(slot(view, other), "item", null)
        }
        return shown.item
    }

    function ringShows(item) {
        return item.activeFocus && findChild(item, "focusRing").visible
    }

    // Tabs through `names` in order, each showing the ring as it is reached.
    function tabThrough(step, names) {
        for (const name of names) {
            keyClick(Qt.Key_Tab)
            verify(ringShows(findChild(step, name)), name + " is next")
        }
    }

    function test_theWholeOnboardingByKeys() {
        const view = launch()
        const welcome = settledOn(view, "welcome")
        tabThrough(welcome, ["getStarted"])
        keyClick(Qt.Key_Space)
        compare(AppState.onboardingStep, Onboarding.Access)
        // The keyboard leaves the welcome step as it slides away.
        tryVerify(() => slot(view, "access").item && slot(view, "access").item.activeFocus, 3000,
                  "the access step takes the keyboard")

        const access = settledOn(view, "access")
        if (fixture.settingsPanesExist) {
            tabThrough(access, ["primaryButton", "notNowButton"])
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(ringShows(findChild(access, "primaryButton")))
            keyClick(Qt.Key_Tab)
        } else {
            tabThrough(access, ["primaryButton"])
        }
        keyClick(Qt.Key_Space)
        compare(AppState.onboardingStep, Onboarding.Notifications)

        const notifications = settledOn(view, "notifications")
        verify(notifications.activeFocus)
        tabThrough(notifications, ["primaryButton", "secondaryButton"])
        compare(findChild(notifications, "secondaryButton").text, "Not Now")
        // Return works the focused "Not Now", not the default "Allow Notifications".
        keyClick(Qt.Key_Return)
        verify(AppState.hasOnboarded)
        compare(fixture.notificationRequests(), 0)
        compare(AppState.remindWhenReady, false)
    }

    SignalSpy {
        id: primarySpy

        signalName: "clicked"
    }

    function test_returnWithNothingFocusedStillTakesTheDefault() {
        AppState.onboardingStep = Onboarding.Notifications
        const view = launch()
        const step = settledOn(view, "notifications")
        fixture.holdNotificationAnswer()
        primarySpy.clear()
        primarySpy.target = findChild(step, "primaryButton")
        keyClick(Qt.Key_Return)
        compare(primarySpy.count, 1)
    }

    function test_theButtonsTellScreenReadersWhatTheyAre() {
        const view = launch()
        const button = findChild(settledOn(view, "welcome"), "getStarted")
        compare(button.Accessible.role, Accessible.Button)
        compare(button.Accessible.name, "Get Started")
        compare(button.Accessible.focusable, true)
    }
}
