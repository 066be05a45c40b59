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

    // Where settings or the sweep history can't be saved, or records of
    // sweeps cut short can't be read, said once along the window's foot
    // until it is put away.
    Rectangle {
        id: settingsNotice

        property bool dismissed: false

        objectName: "settingsNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: noticeRow.implicitHeight + 16
        visible: (AppState.settingsProblem !== "" || AppState.historyProblem !== ""
                  || AppState.journalProblem !== "") && !dismissed
        color: Color.reviewBackground

        Row {
            id: noticeRow

            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12

            Column {
                width: parent.width - okButton.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    objectName: "settingsProblem"
                    width: parent.width
                    visible: text !== ""
                    text: AppState.settingsProblem
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(12)
                    color: Color.reviewForeground
                }

                Text {
                    objectName: "historyProblem"
                    width: parent.width
                    visible: text !== ""
                    text: AppState.historyProblem
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(12)
                    color: Color.reviewForeground
                }

                Text {
                    objectName: "journalProblem"
                    width: parent.width
                    visible: text !== ""
                    text: AppState.journalProblem
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(12)
                    color: Color.reviewForeground
                }
            }

            PushButton {
                id: okButton

                objectName: "settingsNoticeOK"
                anchors.verticalCenter: parent.verticalCenter
                text: "OK"
                onClicked: settingsNotice.dismissed = true
            }
        }
    }
}
