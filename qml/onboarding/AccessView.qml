import QtQuick
import QtQuick.Layouts
import Tidwick

// The second step: why Full Disk Access helps, and the way to grant it.
// It turns to its granted state by itself when access arrives. Leaving the
// screen stops any watch for access. Only the `active` step answers Return.
Item {
    id: view

    property bool active: true
    readonly property var face: Onboarding.accessStep(AppState.fullDiskAccess)

    // "Continue" and "Not Now": no watch outlives the step.
    function advance() {
        AppState.cancelAccessWatch()
        AppState.onboardingStep = Onboarding.Notifications
    }

    function stopWatching() {
        AppState.cancelAccessWatch()
    }

    function perform(action) {
        if (action === Onboarding.OpenAccessSettings)
            AppState.openFullDiskAccessSettings()
        else
            view.advance()
    }

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight

    onActiveChanged: {
        if (!active)
            stopWatching()
    }
    Component.onDestruction: stopWatching()

    PermissionStepLayout {
        id: layout

        anchors.fill: parent
        dotIndex: 1
        illustration: SystemSettingsMock {
            objectName: "settingsMock"
            granted: view.face.granted
        }

        StepHeading {
            Layout.fillWidth: true
            caption: "Step 2 of 3"
            title: "Let Tidwick look around"
            explanation: "Some of the biggest clutter lives in folders macOS keeps private, like Mail downloads and app containers. Full Disk Access lets Tidwick read file sizes and dates there, so it can show you what’s taking up room."
        }

        Column {
            objectName: "assurances"
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 8
            spacing: 9

            Repeater {
                model: view.face.assurances

                Row {
                    id: assurance

                    required property string modelData

                    width: parent.width
                    spacing: 10

                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        name: "checkmark"
                        pointSize: 12
                        weight: Font.Bold
                        color: Color.accent
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 24
                        text: assurance.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fonts.system(13)
                        color: Color.textPrimary
                    }
                }
            }
        }

        Row {
            spacing: 10

            PushButton {
                objectName: "primaryButton"
                anchors.verticalCenter: parent.verticalCenter
                text: view.face.primaryTitle
                prominent: true
                large: true
                isDefault: view.active
                onClicked: view.perform(view.face.primaryAction)
            }

            Item {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: Math.max(notNow.visible ? notNow.implicitWidth : 0,
                                        grantedLabel.visible ? grantedLabel.implicitWidth : 0)
                implicitHeight: notNow.implicitHeight

                FadingButton {
                    id: notNow

                    objectName: "notNowButton"
                    anchors.verticalCenter: parent.verticalCenter
                    title: "Not Now"
                    shown: view.face.offersNotNow
                    onClicked: view.advance()
                }

                GrantedLabel {
                    id: grantedLabel

                    objectName: "grantedLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Access granted. Thanks!"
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
