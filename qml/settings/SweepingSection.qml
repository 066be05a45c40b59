import QtQuick
import QtQuick.Layouts
import Tidwick

// The general options: when to scan, the ready-to-sweep reminder, the
// menu-bar panel and the Trash. Each row shows its AppState setting and
// writes it back at once; nothing waits for a Save.
FormSection {
    title: "Sweeping"

    FormRow {
        RowLayout {
            spacing: 12

            Text {
                Layout.fillWidth: true
                text: "Scan automatically"
                textFormat: Text.PlainText
                font: Fonts.system(13)
                color: Color.textPrimary
            }

            SegmentedControl {
                objectName: "schedulePicker"
                Layout.alignment: Qt.AlignVCenter
                selection: AppState.schedule
                options: [
                    { label: "Off", value: ScanSchedule.Off },
                    { label: "Weekly", value: ScanSchedule.Weekly },
                    { label: "Monthly", value: ScanSchedule.Monthly }
                ]
                onActivated: value => AppState.schedule = value
            }
        }
    }

    FormRow {
        SettingsToggle {
            objectName: "reminderToggle"
            title: "Let me know when more than 5 GB is ready to sweep"
            checked: AppState.remindWhenReady
            // On only once the permission is known to be granted.
            onActivated: value => {
                if (value)
                    AppState.requestNotificationPermission()
                else
                    AppState.remindWhenReady = false
            }

            Row {
                objectName: "notificationsOff"
                visible: AppState.notificationStatus === PermissionStatus.Denied
                // Comes in with the permission's spring.
                opacity: visible ? 1 : 0
                spacing: 4

                Behavior on opacity {
                    NumberAnimation {
                        duration: Motion.permissionDuration
                        easing: Motion.permissionEasing
                    }
                }

                DetailText {
                    width: implicitWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Notifications are off for Tidwick."
                }

                LinkButton {
                    objectName: "openNotificationSettings"
                    // Only where there is a pane to open, as in the onboarding.
                    visible: AppState.notificationSettingsExist
                    anchors.verticalCenter: parent.verticalCenter
                    pointSize: 11.5
                    text: "Open System Settings"
                    onClicked: AppState.openNotificationSettings()
                }
            }
        }
    }

    FormRow {
        SettingsToggle {
            objectName: "menuBarToggle"
            title: "Show Tidwick in the menu bar"
            checked: AppState.showInMenuBar
            onActivated: value => AppState.showInMenuBar = value
        }
    }

    FormRow {
        SettingsToggle {
            objectName: "trashToggle"
            title: "Always move to the Trash"
            checked: AppState.alwaysUseTrash
            onActivated: value => AppState.alwaysUseTrash = value

            DetailText {
                objectName: "trashNote"
                text: AppState.trashModeNote
            }
        }
    }
}
