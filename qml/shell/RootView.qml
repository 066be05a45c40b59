import QtQuick
import Tidwick

// The main window's content: the onboarding until it is finished, then the
// main view; finishing it cross-fades from one to the other. It also runs
// the window's start-up work for as long as it exists.
Item {
    id: root

    implicitWidth: 980
    implicitHeight: 640

    StartupTask {
        objectName: "startupTask"
        state: AppState
    }

    Loader {
        objectName: "onboarding"
        anchors.fill: parent
        opacity: AppState.hasOnboarded ? 0 : 1
        visible: opacity > 0
        active: visible
        sourceComponent: OnboardingView {}

        Behavior on opacity {
            NumberAnimation {
                duration: Motion.smoothDuration
                easing: Motion.smoothEasing
            }
        }
    }

    Loader {
        objectName: "mainView"
        anchors.fill: parent
        opacity: AppState.hasOnboarded ? 1 : 0
        visible: opacity > 0
        active: visible
        sourceComponent: MainView {}

        Behavior on opacity {
            NumberAnimation {
                duration: Motion.smoothDuration
                easing: Motion.smoothEasing
            }
        }
    }
}
