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
        // A control that loses its Tab stop while it holds the keyboard is a fault.
        failOnWarning(/Cannot set activeFocusOnTab/)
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

    // "Allow Notifications" by keys: once the answer is in, the keyboard is on
    // "Start Using Tidwick" (the same button, enabled again) with its ring,
    // and Tab, with no other control to go to, keeps it there.
    function test_theRingFollowsTheKeyboardAfterAllowing_data() {
        return [
            { tag: "allowed", after: "authorized", title: "Start Using Tidwick", others: [] },
            // "Open System Settings" only where the desktop has the pane.
            { tag: "refused", after: "denied", title: "Start Using Tidwick",
              others: fixture.settingsPanesExist ? ["secondaryButton"] : [] },
        ]
    }

    function test_theRingFollowsTheKeyboardAfterAllowing(data) {
        verify(fixture.setNotifications("notDetermined", data.after))
        AppState.onboardingStep = Onboarding.Notifications
        const view = launch()
        const step = settledOn(view, "notifications")
        tabThrough(step, ["primaryButton"])
        const primary = findChild(step, "primaryButton")
        fixture.holdNotificationAnswer()
        keyClick(Qt.Key_Return)
        tryVerify(() => fixture.notificationRequests() === 1)
        verify(!primary.enabled, "asking")
        fixture.releaseNotificationAnswer()
        tryCompare(primary, "text", data.title)
        tryVerify(() => primary.activeFocus)
        verify(ringShows(primary), "the ring shows where the keyboard is")
        for (const other of data.others) {
            tryVerify(() => findChild(step, other).visible)
            keyClick(Qt.Key_Tab)
            verify(ringShows(findChild(step, other)), other + " is next")
        }
        keyClick(Qt.Key_Tab)
        verify(ringShows(primary), "Tab comes round to it again, ring and all")
    }

    // Leaving the onboarding by "Not Now" warns of nothing (init fails the
    // test on the warning of a Tab stop taken from the focused control).
    function test_notNowLeavesQuietly_data() {
        return [
            { tag: "by keys" },
            { tag: "by a click", click: true },
        ]
    }

    function test_notNowLeavesQuietly(data) {
        AppState.onboardingStep = Onboarding.Notifications
        const root = createTemporaryObject(rootComponent, test)
        waitForRendering(root)
        const step = settledOn(root, "notifications")
        const notNow = findChild(step, "secondaryButton")
        if (data.click) {
            mouseClick(notNow)
        } else {
            tabThrough(step, ["primaryButton", "secondaryButton"])
            keyClick(Qt.Key_Space)
        }
        verify(AppState.hasOnboarded)
        // The main view fades in over the onboarding, which then goes.
        tryVerify(() => findChild(root, "onboarding").item === null, 3000)
    }

    Component {
        id: rootComponent

        RootView {
            width: 980
            height: 640
        }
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
