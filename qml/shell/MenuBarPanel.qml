import QtQuick
import QtQuick.Layouts
import Tidwick

// The menu-bar panel, 290 points wide: when the disk was last swept, how
// full it is, the status card with its one-click sweep and undo, and rows
// that bring up the main window.
Item {
    id: panel

    FocusKeeper.page: true
    implicitWidth: 290
    implicitHeight: column.implicitHeight + 28

    MenuBarPanelModel {
        id: model

        state: AppState
        windows: WindowOpener
    }

    ColumnLayout {
        id: column

        x: 14
        y: 14
        width: panel.width - 28
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AppLogo {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                size: 20
            }

            Text {
                text: "Tidwick"
                textFormat: Text.PlainText
                font: Fonts.system(13, Font.Bold)
                color: Color.textPrimary
            }

            Item {
                Layout.fillWidth: true
            }

            Text {
                objectName: "lastSwept"
                text: model.lastSweptText
                textFormat: Text.PlainText
                font: Fonts.system(11.5)
                color: Color.textTertiary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                Text {
                    objectName: "volumeName"
                    Layout.fillWidth: true
                    text: model.volumeName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.system(12)
                    color: Color.textSecondary
                }

                Text {
                    objectName: "diskText"
                    text: model.diskText
                    textFormat: Text.PlainText
                    font: Fonts.system(12, Font.DemiBold)
                    color: Color.textPrimary
                }
            }

            ProgressTrack {
                Layout.fillWidth: true
                Layout.preferredHeight: 6
                tint: Color.chartAccent
                fraction: model.usedShare

                Behavior on fraction {
                    NumberAnimation {
                        duration: Motion.smoothDuration
                        easing: Motion.smoothEasing
                    }
                }
            }
        }

        MenuBarStatusCard {
            Layout.fillWidth: true
            model: model
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Color.separator
        }

        // The rows' highlight reaches 6 points past the text edge each side.
        Item {
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight - 8

            Column {
                id: rows

                x: -6
                y: -4
                width: parent.width + 12
                spacing: 1

                MenuRow {
                    objectName: "openTidwick"
                    width: rows.width
                    title: "Open Tidwick"
                    onAction: model.openMainWindow()
                }

                MenuRow {
                    objectName: "review"
                    width: rows.width
                    title: "Review Before Sweeping…"
                    onAction: model.openMainWindowAt(SidebarItem.Sweep)
                }

                MenuRow {
                    objectName: "settings"
                    width: rows.width
                    title: "Settings…"
                    onAction: model.openMainWindowAt(SidebarItem.Settings)
                }
            }
        }
    }
}
