import QtQuick
import QtQuick.Layouts
import Tidwick

// The last step: the offer of the ready-to-sweep notification, and the end
// of the onboarding. Asking goes to the notification service off the main
// thread; the step redraws in whatever state the answer leaves. Only the
// `active` step answers Return.
Item {
    id: view

    property bool active: true
    readonly property var face: Onboarding.notificationsStep(AppState.notificationStatus,
                                                             AppState.isRequestingNotifications)

    function requestPermission() {
        AppState.requestNotificationPermission()
    }

    // "Not Now", and "Start Using Tidwick" once notifications were refused.
    function finishWithoutReminder() {
        AppState.remindWhenReady = false
        AppState.finishOnboarding()
    }

    function perform(action) {
        switch (action) {
        case Onboarding.RequestNotifications:
            view.requestPermission()
            break
        case Onboarding.FinishWithoutReminder:
            view.finishWithoutReminder()
            break
        case Onboarding.OpenNotificationSettings:
            AppState.openNotificationSettings()
            break
        default:
            AppState.finishOnboarding()
        }
    }

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight

    PermissionStepLayout {
        id: layout

        anchors.fill: parent
        dotIndex: 2
        illustration: NotificationMock {
            objectName: "notificationMock"
            allowed: view.face.allowed
        }

        StepHeading {
            Layout.fillWidth: true
            caption: "Step 3 of 3"
            title: "Get a nudge when it’s time"
            explanation: "Tidwick can check in the background and tell you when there’s more than 5 GB ready to sweep. No ads, no streaks, no “we miss you.”"
        }

        Row {
            Layout.topMargin: 8
            spacing: 10

            PushButton {
                objectName: "primaryButton"
                anchors.verticalCenter: parent.verticalCenter
                text: view.face.primaryTitle
                prominent: true
                large: true
                isDefault: view.active
                enabled: view.face.primaryEnabled
                onClicked: view.perform(view.face.primaryAction)
            }

            Item {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: Math.max(secondary.visible ? secondary.implicitWidth : 0,
                                        grantedLabel.visible ? grantedLabel.implicitWidth : 0)
                implicitHeight: secondary.implicitHeight

                FadingButton {
                    id: secondary

                    objectName: "secondaryButton"
                    anchors.verticalCenter: parent.verticalCenter
                    title: view.face.secondaryTitle
                    shown: view.face.secondaryTitle !== ""
                    onClicked: view.perform(view.face.secondaryAction)
                }

                GrantedLabel {
                    id: grantedLabel

                    objectName: "grantedLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Notifications on"
                    shown: view.face.showsGrantedLabel
                }
            }
        }

        StepFootnote {
            objectName: "footnote"
            text: view.face.footnote
        }
    }
}
