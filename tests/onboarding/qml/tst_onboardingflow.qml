import QtQuick
import QtTest
import Tidwick

// The onboarding over a real AppState: `fixture` sets what the permission
// probes and the notification service answer.
TestCase {
    id: test

    // PermissionStatus values.
    readonly property int notDetermined: 0
    readonly property int granted: 1
    readonly property int denied: 2

    name: "OnboardingFlow"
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
        const view = createTemporaryObject(onboardingComponent, test)
        verify(view)
        waitForRendering(view)
        return view
    }

    function slot(view, step) {
        return findChild(view, step + "Slot")
    }

    // The step's view once it alone is on screen.
    function settledOn(view, step) {
        const shown = slot(view, step)
        tryCompare(shown, "place", 0)
        for (const other of ["welcome", "access", "notifications"]) {
            if (other !== step)
                tryCompare(slot(view, other), "item", null)
        }
        return shown.item
    }

    function dotColours(dots) {
        return [0, 1, 2].map(index => findChild(dots, "dot" + index).color)
    }

    function test_theStepsComeInOrder() {
        const view = launch()
        const welcome = settledOn(view, "welcome")
        verify(Qt.colorEqual(dotColours(findChild(welcome, "pageDots"))[0], Color.accent))

        // The welcome step slides out to the leading side while the access
        // step slides in from the trailing side.
        const leaving = slot(view, "welcome")
        const arriving = slot(view, "access")
        const moves = []
        const record = () => moves.push([leaving.slide, arriving.slide])
        leaving.slideChanged.connect(record)
        mouseClick(findChild(welcome, "getStarted"))
        compare(AppState.onboardingStep, Onboarding.Access)
        const access = settledOn(view, "access")
        leaving.slideChanged.disconnect(record)
        verify(moves.some(([from, to]) => from < 0 && from > -1 && to > 0 && to < 1), JSON.stringify(moves))
        verify(moves.every(([from, to]) => from <= 0 && to >= 0), JSON.stringify(moves))
        const dots = dotColours(findChild(access, "pageDots"))
        verify(Qt.colorEqual(dots[1], Color.accent))
        verify(Qt.colorEqual(dots[0], Color.controlFill))

        // Access is granted here, so the step offers to go on.
        const proceed = findChild(access, "primaryButton")
        compare(proceed.text, "Continue")
        mouseClick(proceed)
        compare(AppState.onboardingStep, Onboarding.Notifications)
        const notifications = settledOn(view, "notifications")
        verify(Qt.colorEqual(dotColours(findChild(notifications, "pageDots"))[2], Color.accent))
        compare(findChild(notifications, "primaryButton").text, "Allow Notifications")
        verify(!AppState.hasOnboarded)
    }

    // Return presses the main button of the step on screen, also while the
    // one before it is still sliding away.
    function test_returnActsOnTheStepShown() {
        const view = launch()
        settledOn(view, "welcome")
        keyClick(Qt.Key_Return)
        compare(AppState.onboardingStep, Onboarding.Access)
        verify(slot(view, "welcome").item)
        keyClick(Qt.Key_Return)
        compare(AppState.onboardingStep, Onboarding.Notifications)
        settledOn(view, "notifications")
    }

    function test_aStepRestoredAtLaunchSimplyShows() {
        AppState.onboardingStep = Onboarding.Access
        const view = launch()
        const access = slot(view, "access")
        compare(access.place, 0)
        compare(access.item.opacity, 1)
        compare(slot(view, "welcome").item, null)
        verify(Qt.colorEqual(dotColours(findChild(access.item, "pageDots"))[1], Color.accent))
    }

    function test_grantingAccessFlipsTheStep() {
        fixture.setAccess(denied)
        AppState.onboardingStep = Onboarding.Access
        const view = launch()
        compare(AppState.fullDiskAccess, denied)  // read again as the onboarding showed
        const access = settledOn(view, "access")
        const mock = findChild(access, "settingsMock")
        const primary = findChild(access, "primaryButton")
        const label = findChild(access, "grantedLabel")
        const footnote = findChild(access, "footnote")
        const pointer = findChild(mock, "pointer")
        const appSwitch = findChild(mock, "appRow").switchItem
        verify(!mock.granted)
        tryCompare(mock, "progress", 0)  // the refresh turned it off
        compare(appSwitch.position, 0)
        const pointerOff = pointer.x
        tryCompare(label, "visible", false)
        if (fixture.settingsPanesExist) {
            compare(primary.text, "Open System Settings")
            verify(findChild(access, "notNowButton").visible)
        } else {
            // Nothing to open here: the step only offers to go on.
            compare(primary.text, "Continue")
            verify(!findChild(access, "notNowButton").visible)
            compare(footnote.text, "Without it, Tidwick still works. It just won’t see inside those folders.")
        }

        // Access arrives while the watch runs; no click is needed.
        const path = []
        const note = () => path.push(mock.progress)
        mock.progressChanged.connect(note)
        AppState.openFullDiskAccessSettings()
        verify(AppState.isWatchingAccess)
        compare(fixture.openedURLs(), fixture.settingsPanesExist ? 1 : 0)
        fixture.setAccess(granted)
        tryCompare(AppState, "fullDiskAccess", granted)
        verify(!AppState.isWatchingAccess)
        verify(mock.granted)
        compare(primary.text, "Continue")
        tryCompare(mock, "progress", 1)
        mock.progressChanged.disconnect(note)
        // The drawing moved with the spring, not at once.
        verify(path.some(value => value > 0 && value < 1), JSON.stringify(path))
        compare(appSwitch.position, 1)
        compare(pointer.x, pointerOff + 16)
        compare(label.opacity, 1)
        compare(footnote.visible, fixture.settingsPanesExist)
        tryCompare(findChild(access, "notNowButton"), "visible", false)
    }

    function test_leavingTheAccessStepStopsTheWatch() {
        fixture.setAccess(denied)
        AppState.onboardingStep = Onboarding.Access
        const view = launch()
        const access = settledOn(view, "access")
        AppState.openFullDiskAccessSettings()
        verify(AppState.isWatchingAccess)
        mouseClick(findChild(access, fixture.settingsPanesExist ? "notNowButton" : "primaryButton"))
        verify(!AppState.isWatchingAccess)
        compare(AppState.onboardingStep, Onboarding.Notifications)

        // Gone from the screen another way: the window closed.
        AppState.onboardingStep = Onboarding.Access
        settledOn(view, "access")
        AppState.openFullDiskAccessSettings()
        verify(AppState.isWatchingAccess)
        view.destroy()
        tryVerify(() => !AppState.isWatchingAccess)
    }

    function test_allowingNotifications() {
        AppState.onboardingStep = Onboarding.Notifications
        const view = launch()
        const step = settledOn(view, "notifications")
        const primary = findChild(step, "primaryButton")
        const mock = findChild(step, "notificationMock")
        compare(primary.text, "Allow Notifications")
        verify(!mock.allowed)

        fixture.holdNotificationAnswer()
        mouseClick(primary)
        verify(AppState.isRequestingNotifications)
        verify(!primary.enabled)
        mouseClick(primary)
        fixture.releaseNotificationAnswer()
        tryCompare(AppState, "notificationStatus", granted)
        compare(fixture.notificationRequests(), 1)
        compare(AppState.remindWhenReady, true)
        verify(!AppState.hasOnboarded)  // asking does not end the onboarding
        compare(primary.text, "Start Using Tidwick")
        verify(primary.enabled)
        verify(mock.allowed)
        tryCompare(findChild(step, "grantedLabel"), "opacity", 1)
        tryCompare(findChild(step, "secondaryButton"), "visible", false)

        keyClick(Qt.Key_Return)
        verify(AppState.hasOnboarded)
        compare(AppState.remindWhenReady, true)
    }

    function test_refusingNotifications() {
        verify(fixture.setNotifications("notDetermined", "denied"))
        AppState.onboardingStep = Onboarding.Notifications
        const view = launch()
        const step = settledOn(view, "notifications")
        const primary = findChild(step, "primaryButton")
        mouseClick(primary)
        tryCompare(AppState, "notificationStatus", denied)
        compare(AppState.remindWhenReady, false)
        verify(!findChild(step, "notificationMock").allowed)
        compare(primary.text, "Start Using Tidwick")
        const secondary = findChild(step, "secondaryButton")
        const footnote = findChild(step, "footnote")
        if (fixture.settingsPanesExist) {
            compare(secondary.text, "Open System Settings")
            compare(footnote.text, "Notifications are off for Tidwick. You can turn them on in System Settings › Notifications.")
            mouseClick(secondary)
            compare(fixture.openedURLs(), 1)
        } else {
            // No pane to send anyone to, and no word of one.
            tryCompare(secondary, "visible", false)
            compare(footnote.text, "Notifications are off for Tidwick.")
        }

        mouseClick(primary)
        verify(AppState.hasOnboarded)
        compare(AppState.remindWhenReady, false)
    }

    function test_notNowEndsWithoutAsking() {
        AppState.onboardingStep = Onboarding.Notifications
        const view = launch()
        const step = settledOn(view, "notifications")
        const notNow = findChild(step, "secondaryButton")
        compare(notNow.text, "Not Now")
        mouseClick(notNow)
        verify(AppState.hasOnboarded)
        compare(AppState.remindWhenReady, false)
        compare(fixture.notificationRequests(), 0)
    }

    // The last user action wins: an answer that comes after "Not Now" sets
    // the status but leaves the reminder off.
    function test_notNowWhileTheServiceIsAnswering() {
        AppState.onboardingStep = Onboarding.Notifications
        const view = launch()
        const step = settledOn(view, "notifications")
        fixture.holdNotificationAnswer()
        mouseClick(findChild(step, "primaryButton"))
        verify(AppState.isRequestingNotifications)
        mouseClick(findChild(step, "secondaryButton"))
        verify(AppState.hasOnboarded)
        compare(AppState.remindWhenReady, false)
        fixture.releaseNotificationAnswer()
        tryCompare(AppState, "isRequestingNotifications", false)
        compare(AppState.notificationStatus, granted)
        compare(AppState.remindWhenReady, false)
    }

    // Notifications turned on elsewhere after a refusal: the onboarding's
    // refresh shows them on and leaves the reminder as the refusal left it.
    function test_aRefreshNeverTurnsTheReminderOn() {
        AppState.remindWhenReady = false
        verify(fixture.setNotifications("authorized", "authorized"))
        AppState.onboardingStep = Onboarding.Notifications
        const view = launch()
        tryCompare(AppState, "notificationStatus", granted)
        const step = settledOn(view, "notifications")
        compare(AppState.remindWhenReady, false)
        const primary = findChild(step, "primaryButton")
        compare(primary.text, "Start Using Tidwick")
        mouseClick(primary)
        verify(AppState.hasOnboarded)
        compare(AppState.remindWhenReady, false)
        compare(fixture.notificationRequests(), 0)
    }

    // Coming back from elsewhere re-reads both permissions, whichever step
    // shows, for as long as the onboarding does.
    function test_returningToTheAppReadsThePermissionsAgain() {
        fixture.setAccess(denied)
        const view = launch()
        settledOn(view, "welcome")
        compare(AppState.fullDiskAccess, denied)
        fixture.setAccess(granted)
        verify(fixture.setNotifications("authorized", "authorized"))
        fixture.becomeActive()
        compare(AppState.fullDiskAccess, granted)
        tryCompare(AppState, "notificationStatus", granted)

        view.destroy()
        wait(0)
        const probes = fixture.accessProbes()
        fixture.becomeActive()
        compare(fixture.accessProbes(), probes)
    }
}
