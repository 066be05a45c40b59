import QtQuick
import Tidwick

// The first run, in place of the main view until it is finished: one step
// at a time on the window background, forward only. Both permissions are
// read again when it first shows and whenever the application becomes
// active, so a change made elsewhere shows on return.
Rectangle {
    id: onboarding

    implicitWidth: 980
    implicitHeight: 640
    color: Color.windowBackground
    clip: true

    Component.onCompleted: AppState.refreshPermissions()

    Connections {
        target: Qt.application

        function onStateChanged(state) {
            if (state === Qt.ApplicationActive)
                AppState.refreshPermissions()
        }
    }

    StepSlot {
        objectName: "welcomeSlot"
        anchors.fill: parent
        step: Onboarding.Welcome
        slidesIn: false
        view: Component {
            WelcomeView {
                objectName: "welcomeView"
            }
        }
    }

    StepSlot {
        objectName: "accessSlot"
        anchors.fill: parent
        step: Onboarding.Access
        view: Component {
            AccessView {
                objectName: "accessView"
            }
        }
    }

    StepSlot {
        objectName: "notificationsSlot"
        anchors.fill: parent
        step: Onboarding.Notifications
        slidesOut: false
        view: Component {
            NotificationsView {
                objectName: "notificationsView"
            }
        }
    }
}
