import QtQuick
import QtQuick.Layouts
import Tidwick

// The update dialog "update": what the last check found. It closes when the
// Updater has nothing more to show, and closing it dismisses what it showed.
Window {
    id: dialog

    title: "Software Update"
    flags: Qt.Dialog
    color: Color.windowBackground
    width: content.implicitWidth + 48
    height: content.implicitHeight + 44
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    onClosing: Updater.dismissOutcome()

    Connections {
        target: Updater

        function onOutcomeChanged() {
            if (!Updater.showsOutcome)
                dialog.close()
        }
    }

    RowLayout {
        id: content

        x: 24
        y: 22
        spacing: 16

        AppLogo {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            size: 64
            detailed: true
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 6

            Text {
                objectName: "title"
                Layout.preferredWidth: 320
                text: Updater.outcomeTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.system(14, Font.Bold)
                color: Color.textPrimary
            }

            Text {
                objectName: "message"
                Layout.preferredWidth: 320
                text: Updater.outcomeMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.15
                font: Fonts.system(12)
                color: Color.textSecondary
            }

            RowLayout {
                Layout.topMargin: 14
                Layout.fillWidth: true
                spacing: 8

                PushButton {
                    objectName: "releaseNotes"
                    visible: Updater.hasReleaseNotes
                    text: "Release Notes"
                    onClicked: Updater.openReleaseNotes()
                }

                Item {
                    Layout.fillWidth: true
                }

                PushButton {
                    objectName: "notNow"
                    visible: Updater.offersDownload
                    text: "Not Now"
                    onClicked: Updater.dismissOutcome()
                }

                PushButton {
                    objectName: "download"
                    visible: Updater.offersDownload
                    text: "Download"
                    prominent: true
                    isDefault: Updater.offersDownload
                    onClicked: Updater.openDownload()
                }

                PushButton {
                    objectName: "ok"
                    visible: !Updater.offersDownload
                    text: "OK"
                    prominent: true
                    isDefault: !Updater.offersDownload
                    onClicked: Updater.dismissOutcome()
                }
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: dialog.close()
    }
}
