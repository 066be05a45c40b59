pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// The chosen application with everything it keeps around the Mac, one
// ticked row per part, and the button that removes the ticked ones. The
// button removes at once, except the whole of a running application: that
// waits for the user's "Quit and Uninstall".
Rectangle {
    id: panel

    // AppState.selectedApp: path, name, detailsText, hasLaunchAgents,
    // hasUnreadableParts, removesWholeApp, actionTitle, canRemove,
    // quitTitle, quitMessage.
    property var app: ({})
    // AppState.selectedAppParts.
    property var parts: []

    color: Color.panelBackground

    Connections {
        target: AppState

        function onQuitConfirmationNeeded(path: string) {
            if (path === panel.app.path)
                confirmation.open()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            Layout.leftMargin: 22
            Layout.rightMargin: 22
            Layout.topMargin: 24
            Layout.bottomMargin: 16
            spacing: 14

            AppIconTile {
                objectName: "icon"
                path: panel.app.path ?? ""
                size: 60
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 2

                Text {
                    objectName: "name"
                    Layout.fillWidth: true
                    text: panel.app.name ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    font: Fonts.system(18, Font.Bold)
                    color: Color.textPrimary
                }

                Text {
                    objectName: "details"
                    Layout.fillWidth: true
                    text: panel.app.detailsText ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.system(12)
                    color: Color.textSecondary
                }
            }
        }

        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 22
            Layout.rightMargin: 22
            Layout.bottomMargin: 8
            text: "The app and everything it saved around your Mac:"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(12)
            color: Color.textSecondary
        }

        Flickable {
            id: scroller

            objectName: "partsScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: partsColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }

            ColumnLayout {
                id: partsColumn

                objectName: "partsColumn"
                x: 14
                width: scroller.width - 28
                spacing: 8

                // Ticking a part makes the rows anew: the keyboard stays
                // with the box at its place.
                Card {
                    objectName: "partsCard"
                    FocusKeeper.list: true
                    Layout.fillWidth: true
                    radius: 10
                    backdrop: Color.panelBackground

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 0

                        Repeater {
                            model: panel.parts

                            AppPartRow {
                                required property var modelData

                                objectName: "partRow"
                                Layout.fillWidth: true
                                part: modelData
                            }
                        }
                    }
                }

                Text {
                    objectName: "unreadableNote"
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    Layout.rightMargin: 4
                    Layout.topMargin: 10 - partsColumn.spacing
                    visible: panel.app.hasUnreadableParts ?? false
                    text: "Folders marked — can’t be measured without Full Disk Access, so they aren’t counted in the size."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(11.5)
                    color: Color.textSecondary
                }

                Text {
                    objectName: "launchAgentsNote"
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    Layout.rightMargin: 4
                    Layout.topMargin: 10 - partsColumn.spacing
                    Layout.bottomMargin: 10
                    visible: panel.app.hasLaunchAgents ?? false
                    text: "Launch Agents start a small helper when you log in. Removing it stops the app running in the background."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(11.5)
                    color: Color.textSecondary
                }
            }
        }

        Item {
            objectName: "footer"
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 14 + 18

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                height: 0.5
                color: Color.separator
            }

            ColumnLayout {
                id: footer

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                anchors.topMargin: 14
                spacing: 8

                ResultBanner {
                    objectName: "banner"
                    Layout.fillWidth: true
                    visible: AppState.uninstallResult !== undefined
                    result: AppState.uninstallResult ?? ({})
                }

                RowLayout {
                    Layout.fillWidth: true

                    Text {
                        Layout.alignment: Qt.AlignBaseline
                        text: "Selected"
                        textFormat: Text.PlainText
                        font: Fonts.system(13)
                        color: Color.textSecondary
                    }

                    Item {
                        Layout.fillWidth: true
                    }

                    Text {
                        objectName: "removalSize"
                        Layout.alignment: Qt.AlignBaseline
                        text: AppState.removalText
                        textFormat: Text.PlainText
                        font: Fonts.digits(17, Font.Bold)
                        color: Color.textPrimary
                    }
                }

                PushButton {
                    id: action

                    objectName: "removeButton"
                    Layout.fillWidth: true
                    prominent: true
                    large: true
                    text: panel.app.actionTitle ?? ""
                    enabled: (panel.app.canRemove ?? false) && !AppState.isUninstalling
                    onClicked: AppState.uninstallOrAskToQuit(panel.app.path)

                    // While it runs, a spinner stands before the label and
                    // the two are centred together.
                    leftPadding: 16 + (AppState.isUninstalling ? 16 + 8 : 0)

                    ActivitySpinner {
                        objectName: "removeSpinner"
                        x: action.leftPadding + (action.availableWidth - action.contentItem.implicitWidth) / 2 - 8 - width
                        anchors.verticalCenter: parent.verticalCenter
                        visible: AppState.isUninstalling
                        size: 16
                        color: Color.onAccent
                        label: "Uninstalling"
                    }

                    QuitConfirmation {
                        id: confirmation

                        objectName: "quitConfirmation"
                        title: panel.app.quitTitle ?? ""
                        message: panel.app.quitMessage ?? ""
                        onConfirmed: AppState.uninstallApp(panel.app.path)
                        // Back to the button that asked, not wherever the
                        // window's focus was before.
                        onClosed: action.forceActiveFocus(Qt.PopupFocusReason)
                    }
                }

                Text {
                    objectName: "removalNote"
                    Layout.alignment: Qt.AlignHCenter
                    text: AppState.appRemovalNote
                    textFormat: Text.PlainText
                    font: Fonts.system(11)
                    color: Color.textTertiary
                }
            }
        }
    }
}
