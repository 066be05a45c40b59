import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick

// The menu-bar panel's status card, in the form of the quick sweep's phase:
// what is ready with the Sweep or Scan button, the sweep under way, or what
// it freed with the undo.
Rectangle {
    id: card

    required property MenuBarPanelModel model
    // The keyboard pressed the card's button: it goes on to the button the
    // card shows next (Undo once swept, Sweep or Scan after).
    property bool keyboardInCard: false

    implicitHeight: content.implicitHeight + 24
    radius: 11
    antialiasing: true
    color: Color.hoverFill

    function followKeyboard() {
        if (!card.keyboardInCard)
            return
        if (undo.visible && done.visible) {
            undo.forceActiveFocus(Qt.TabFocusReason)
        } else if (mainButton.visible && mainButton.enabled) {
            mainButton.forceActiveFocus(Qt.TabFocusReason)
            card.keyboardInCard = false
        }
    }

    // Once the card shows the new phase.
    Timer {
        id: following

        interval: 0
        onTriggered: card.followKeyboard()
    }

    Connections {
        target: AppState

        function onMenuBarPhaseChanged() {
            following.restart()
        }
    }

    Item {
        id: content

        x: 12
        y: 12
        width: card.width - 24
        implicitHeight: AppState.menuBarPhase === MenuBarPhase.Sweeping ? sweeping.implicitHeight
                      : AppState.menuBarPhase === MenuBarPhase.Done ? done.implicitHeight
                      : idle.implicitHeight

        ColumnLayout {
            id: idle

            objectName: "idle"
            width: parent.width
            visible: AppState.menuBarPhase === MenuBarPhase.Idle
            spacing: 10

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: card.model.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(13, Font.DemiBold)
                    color: Color.textPrimary
                }

                Text {
                    objectName: "detail"
                    Layout.fillWidth: true
                    text: card.model.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(11.5)
                    color: Color.textSecondary
                }
            }

            PushButton {
                id: mainButton

                objectName: "mainButton"
                Layout.fillWidth: true
                prominent: true
                large: true
                text: card.model.buttonTitle
                enabled: card.model.buttonEnabled
                onClicked: {
                    card.keyboardInCard = mainButton.activeFocus
                    card.model.sweepOrScan(card.model.ready)
                }
            }
        }

        ColumnLayout {
            id: sweeping

            objectName: "sweeping"
            width: parent.width
            visible: AppState.menuBarPhase === MenuBarPhase.Sweeping
            spacing: 10

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    text: "Sweeping…"
                    textFormat: Text.PlainText
                    font: Fonts.system(13, Font.DemiBold)
                    color: Color.textPrimary
                }

                Text {
                    objectName: "sweepingDetail"
                    text: card.model.sweepingDetail
                    textFormat: Text.PlainText
                    font: Fonts.system(11.5)
                    color: Color.textSecondary
                }
            }

            BusyTrack {
                Layout.fillWidth: true
                running: sweeping.visible
            }
        }

        RowLayout {
            id: done

            objectName: "done"
            width: parent.width
            visible: AppState.menuBarPhase === MenuBarPhase.Done
            spacing: 10

            Rectangle {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                radius: 14
                antialiasing: true
                color: Color.accentWash

                Icon {
                    anchors.centerIn: parent
                    name: "checkmark"
                    size: 14
                    weight: Font.Bold
                    color: Color.accent
                }
            }

            // Takes what the circle and the Undo button leave, wrapping.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                spacing: 0

                Text {
                    objectName: "doneTitle"
                    Layout.fillWidth: true
                    text: card.model.doneTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(13, Font.DemiBold)
                    color: Color.textPrimary
                }

                Text {
                    objectName: "doneDetail"
                    Layout.fillWidth: true
                    text: card.model.doneDetail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(11.5)
                    color: Color.textSecondary
                }
            }

            T.AbstractButton {
                id: undo

                objectName: "undo"
                visible: card.model.canUndo
                text: "Undo"
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.focusable: true
                Keys.onReturnPressed: undo.clicked()
                Keys.onEnterPressed: undo.clicked()
                Keys.onShortcutOverride: event => {
                    event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                }
                onClicked: {
                    card.keyboardInCard = undo.activeFocus
                    card.model.undo()
                }

                contentItem: Text {
                    text: undo.text
                    textFormat: Text.PlainText
                    font: Fonts.system(12, Font.DemiBold)
                    color: Color.accent
                    opacity: undo.down ? 0.7 : 1
                }

                FocusRing {
                    target: undo
                    controlRadius: 4
                }
            }
        }
    }
}
