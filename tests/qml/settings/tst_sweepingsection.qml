import QtQuick
import QtTest
import Tidwick

// The "Sweeping" options over a real AppState: each writes its setting at
// once, the next start reads it, and the reminder turns on only once the
// notification centre says yes.
TestCase {
    id: test

    name: "SweepingSection"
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

    function switchOf(view, name) {
        return findChild(findChild(view, name), "switch")
    }

    function test_theScheduleOffersItsThreeValuesInOrderAndSavesAChoice() {
        AppState.schedule = ScanSchedule.Off
        const picker = findChild(makeView(), "schedulePicker")
        compare(picker.options.map(option => option.label), ["Off", "Weekly", "Monthly"])
        compare(picker.selection, ScanSchedule.Off)
        mouseClick(findChild(picker, "segment2"))
        compare(AppState.schedule, ScanSchedule.Monthly)
        compare(picker.selection, ScanSchedule.Monthly)
        compare(settings.savedSettings().scanSchedule, "Monthly")
        compare(settings.settingsAfterRestart().schedule, "Monthly")
    }

    function test_eachToggleWritesItsSettingAtOnce_data() {
        return [
            { tag: "menu bar", toggle: "menuBarToggle", property: "showInMenuBar", key: "showInMenuBar" },
            { tag: "Trash", toggle: "trashToggle", property: "alwaysUseTrash", key: "alwaysUseTrash" }
        ]
    }

    function test_eachToggleWritesItsSettingAtOnce(data) {
        const toggle = switchOf(makeView(), data.toggle)
        verify(toggle.checked)
        mouseClick(toggle)
        compare(AppState[data.property], false)
        compare(toggle.checked, false)
        compare(settings.savedSettings()[data.key], false)
        compare(settings.settingsAfterRestart()[data.property], false)
        mouseClick(toggle)
        compare(AppState[data.property], true)
        compare(settings.settingsAfterRestart()[data.property], true)
    }

    function test_theTrashOptionsSecondLineFollowsItsValue() {
        const view = makeView()
        const note = findChild(view, "trashNote")
        compare(note.text, "Recommended. You can get anything back until you empty the Trash.")
        mouseClick(switchOf(view, "trashToggle"))
        compare(note.text, "Off: swept files are deleted right away and can’t be put back.")
        mouseClick(switchOf(view, "trashToggle"))
        compare(note.text, "Recommended. You can get anything back until you empty the Trash.")
    }

    // Turning the reminder on asks first: on once granted, off with the
    // line when refused (now or before); the answer is saved.
    function test_turningTheReminderOnAsksTheNotificationCentre_data() {
        return [
            { tag: "allowed", now: "notDetermined", answer: "authorized", on: true, line: false },
            { tag: "refused", now: "notDetermined", answer: "denied", on: false, line: true },
            { tag: "refused before", now: "denied", answer: "denied", on: false, line: true },
            { tag: "allowed before", now: "authorized", answer: "authorized", on: true, line: false }
        ]
    }

    function test_turningTheReminderOnAsksTheNotificationCentre(data) {
        AppState.remindWhenReady = false
        settings.setNotifications(data.now, data.answer)
        const view = makeView()
        const toggle = switchOf(view, "reminderToggle")
        const line = findChild(view, "notificationsOff")
        settings.holdRequests()
        mouseClick(toggle)
        // Not on before the answer.
        tryCompare(AppState, "isRequestingNotifications", true)
        compare(toggle.checked, false)
        settings.releaseRequests()
        tryCompare(AppState, "isRequestingNotifications", false)
        compare(settings.requestCount(), 1)
        compare(toggle.checked, data.on)
        compare(line.visible, data.line)
        compare(settings.savedSettings().remindWhenReady, data.on)
    }

    function test_turningTheReminderOffWritesItAndAsksNothing() {
        settings.setNotifications("authorized", "authorized")
        const toggle = switchOf(makeView(), "reminderToggle")
        verify(toggle.checked)
        mouseClick(toggle)
        compare(AppState.remindWhenReady, false)
        compare(settings.savedSettings().remindWhenReady, false)
        compare(settings.requestCount(), 0)
    }

    // The user's own choice made while the centre was asked stands.
    function test_turnedOffWhileAskingStaysOff() {
        settings.setNotifications("notDetermined", "authorized")
        const toggle = switchOf(makeView(), "reminderToggle")
        settings.holdRequests()
        AppState.requestNotificationPermission()
        tryCompare(AppState, "isRequestingNotifications", true)
        mouseClick(toggle)
        compare(AppState.remindWhenReady, false)
        settings.releaseRequests()
        tryCompare(AppState, "isRequestingNotifications", false)
        compare(AppState.notificationStatus, PermissionStatus.Granted)
        compare(toggle.checked, false)
        compare(settings.savedSettings().remindWhenReady, false)
    }

    function test_theNotificationsOffLineShowsOnlyWhileDenied_data() {
        return [
            { tag: "denied, reminder on", status: "denied", remind: true, line: true },
            { tag: "denied, reminder off", status: "denied", remind: false, line: true },
            { tag: "not decided", status: "notDetermined", remind: true, line: false },
            { tag: "granted", status: "authorized", remind: true, line: false }
        ]
    }

    function test_theNotificationsOffLineShowsOnlyWhileDenied(data) {
        AppState.remindWhenReady = data.remind
        settings.setNotifications(data.status, data.status)
        const view = makeView()
        // The form reads the permission when it appears.
        const line = findChild(view, "notificationsOff")
        tryCompare(line, "visible", data.line)
        const link = findChild(line, "openNotificationSettings")
        compare(link.text, "Open System Settings")
        // This desktop has no notifications pane: no link that opens nothing.
        verify(!AppState.notificationSettingsExist)
        compare(link.visible, false)
        compare(AppState.remindWhenReady, data.remind)
    }

    // Allowed in the desktop's settings meanwhile: the line goes on return,
    // and the reminder keeps the value it had.
    function test_returningReadsThePermissionAgainAndLeavesTheReminder() {
        AppState.remindWhenReady = false
        settings.setNotifications("denied", "denied")
        const view = makeView()
        const line = findChild(view, "notificationsOff")
        tryCompare(line, "visible", true)
        settings.setNotifications("authorized", "authorized")
        settings.becomeActive()
        tryCompare(line, "visible", false)
        compare(AppState.remindWhenReady, false)
        compare(settings.requestCount(), 0)
    }

    function test_theFormIsAtMost700PointsWideAndCentred() {
        const view = makeView()
        const form = findChild(view, "form")
        compare(form.width, 700)
        compare(form.x, 100)
        view.width = 600
        compare(form.width, 600 - 56)
        compare(form.x, 28)
        const names = ["sweepingSection", "ignoreListSection", "historySection", "updatesSection"]
        for (let i = 1; i < names.length; ++i)
            verify(findChild(view, names[i]).y > findChild(view, names[i - 1]).y, names[i])
    }
}
