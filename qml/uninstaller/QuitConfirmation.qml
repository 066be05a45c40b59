import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick

// Asked before a running application is quit to remove it: the question,
// why it matters, "Quit and Uninstall" and a way back. Either choice closes it.
// Quitting can lose work, so it is not the filled default: it is a bordered
// button in the warning colour, and the keyboard starts on "Cancel", which
// Return answers.
Popup {
    id: dialog

    property string title
    property string message

    signal confirmed

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.18)
    }

    background: Card {
        radius: 12
        roundedClip: false
    }

    contentItem: ColumnLayout {
        spacing: 6

        Text {
            objectName: "title"
            Layout.preferredWidth: 300
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(14, Font.Bold)
            color: Color.textPrimary
        }

        Text {
            objectName: "message"
            Layout.preferredWidth: 300
            text: dialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(12)
            color: Color.textSecondary
        }

        RowLayout {
            Layout.topMargin: 14
            Layout.fillWidth: true
            spacing: 8

            Item {
                Layout.fillWidth: true
            }

            PushButton {
                objectName: "cancelButton"
                text: "Cancel"
                focus: true
                isDefault: true
                onClicked: dialog.close()
            }

            PushButton {
                objectName: "quitButton"
                text: "Quit and Uninstall"
                contentItem: Text {
                    text: "Quit and Uninstall"
                    textFormat: Text.PlainText
                    font: Fonts.system(12, Font.Medium)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: Color.accent
                }
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
