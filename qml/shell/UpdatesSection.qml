import QtQuick
import QtQuick.Layouts
import Tidwick

// The settings form's "Updates" section, over the one Updater.
FormSection {
    title: "Updates"

    FormRow {
        Toggle {
            objectName: "checksAutomatically"
            text: "Check for updates automatically"
            enabled: Updater.canChooseChecks
            checked: Updater.checksAutomatically
            onActivated: value => Updater.checksAutomatically = value
        }
    }

    FormRow {
        Toggle {
            objectName: "downloadsAutomatically"
            text: "Download and install updates automatically"
            enabled: Updater.canChooseDownloads
            checked: Updater.downloadsAutomatically
            onActivated: value => Updater.downloadsAutomatically = value
        }
    }

    FormRow {
        visible: Updater.unavailableReason !== ""

        Text {
            objectName: "unavailableReason"
            text: Updater.unavailableReason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(12)
            color: Color.textSecondary
        }
    }

    FormRow {
        RowLayout {
            spacing: 12

            Text {
                objectName: "versionText"
                Layout.alignment: Qt.AlignVCenter
                text: AppInfo.versionText
                textFormat: Text.PlainText
                font: Fonts.system(13)
                color: Color.textSecondary
            }

            Item {
                Layout.fillWidth: true
            }

            PushButton {
                objectName: "checkNow"
                Layout.alignment: Qt.AlignVCenter
                text: "Check for Updates…"
                enabled: Updater.canCheckNow
                onClicked: Updater.checkNow()
            }
        }
    }
}
