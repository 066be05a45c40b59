import QtQuick
import Tidwick

// The first-run onboarding. Stands in until the steps are built: one button
// finishes it.
ScreenPlaceholder {
    title: "Welcome to Tidwick"

    PushButton {
        objectName: "finishOnboarding"
        anchors.horizontalCenter: parent.horizontalCenter
        prominent: true
        large: true
        isDefault: true
        text: "Start Using Tidwick"
        onClicked: AppState.finishOnboarding()
    }
}
