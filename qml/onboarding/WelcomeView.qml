import QtQuick
import QtQuick.Layouts
import Tidwick

// The first step: the mark, what Tidwick does, and "Get Started", which
// moves on to the access step. Only the `active` step answers Return.
Item {
    id: view

    property bool active: true

    implicitWidth: column.implicitWidth + 96
    implicitHeight: column.implicitHeight + 96

    ColumnLayout {
        id: column

        anchors.centerIn: parent
        spacing: 18

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 132
            Layout.preferredHeight: 132

            // Under the mark's rounded tile, which covers 84% of its frame.
            BlurredShadow {
                x: 132 * 0.08 - reach
                y: 132 * 0.08 - reach
                width: 132 * 0.84 + 2 * reach
                height: 132 * 0.84 + 2 * reach
                radius: 132 * 0.19
                blur: 9
                offsetY: 10
                color: Qt.rgba(170 / 255, 50 / 255, 0, 0.3)
            }

            AppLogo {
                anchors.fill: parent
                size: 132
                detailed: true
            }
        }

        Text {
            objectName: "title"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            text: "Welcome to Tidwick"
            textFormat: Text.PlainText
            font: {
                const tracked = Fonts.system(30, Font.Bold)
                tracked.letterSpacing = -0.6
                return tracked
            }
            color: Color.textPrimary
        }

        Text {
            objectName: "tagline"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 440
            text: "See what’s using your space. Delete only what you choose."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Fonts.system(16)
            color: Color.textSecondary
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 18
            Layout.bottomMargin: 10
            spacing: 28

            FeatureBullet {
                symbol: "doc.text.magnifyingglass"
                text: "Every file explained in plain words"
            }

            FeatureBullet {
                symbol: "arrow.counterclockwise"
                text: "Moves to the Trash, so nothing is lost by accident"
            }
        }

        PushButton {
            objectName: "getStarted"
            Layout.alignment: Qt.AlignHCenter
            text: "Get Started"
            prominent: true
            large: true
            isDefault: view.active
            // The extra-large size: taller, larger type, 14 more points each side.
            implicitHeight: 36
            leftPadding: 30
            rightPadding: 30
            font: Fonts.system(15, Font.Medium)
            onClicked: AppState.onboardingStep = Onboarding.Access
        }

        PageDots {
            objectName: "pageDots"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            current: 0
            count: 3
        }
    }
}
