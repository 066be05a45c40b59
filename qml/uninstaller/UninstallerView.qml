pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tidwick

// The uninstaller: the applications as a grid of tiles with search and
// order, and beside it everything the chosen one keeps, with the button
// that removes it. Every value lives in AppState; the screen binds to it.
Item {
    id: view

    readonly property string title: "Uninstaller"

    implicitWidth: 800
    implicitHeight: 640

    Component.onCompleted: {
        AppState.scanApps(false)
        AppState.refreshSelectedAppRunning()
    }

    // The chosen application may have been started or quit meanwhile.
    Connections {
        target: Qt.application

        function onStateChanged(state) {
            if (state === Qt.ApplicationActive)
                AppState.refreshSelectedAppRunning()
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            RowLayout {
                objectName: "header"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                Layout.leftMargin: 20
                Layout.rightMargin: 16
                spacing: 12

                Text {
                    text: view.title
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font: Fonts.system(15, Font.Bold)
                    color: Color.textPrimary
                }

                Item {
                    implicitWidth: 16
                    implicitHeight: 16

                    RescanButton {
                        objectName: "rescanButton"
                        anchors.centerIn: parent
                        visible: !AppState.isScanningApps
                        implicitWidth: 14
                        implicitHeight: 14
                        symbolSize: 13
                        tip: "Scan apps again"
                        onClicked: AppState.scanApps(true)
                    }

                    ActivitySpinner {
                        objectName: "scanSpinner"
                        anchors.centerIn: parent
                        visible: AppState.isScanningApps
                        size: 10
                        label: "Finding your apps"
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 8
                }

                SegmentedControl {
                    objectName: "sortControl"
                    Accessible.name: "Sort"
                    selection: AppState.appSort
                    options: [
                        { label: "Size", value: AppSort.Size },
                        { label: "Name", value: AppSort.Name },
                        { label: "Least used", value: AppSort.LeastUsed }
                    ]
                    onActivated: value => AppState.appSort = value
                }

                CompactSearchField {
                    objectName: "searchField"
                    Layout.preferredWidth: 150
                    text: AppState.appQuery
                    prompt: "Search apps"
                    onEdited: value => AppState.appQuery = value
                }
            }

            AppGrid {
                objectName: "appGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 0.5
            color: Color.separator
        }

        Item {
            Layout.preferredWidth: 340
            Layout.fillHeight: true

            AppDetailPanel {
                objectName: "detailPanel"
                anchors.fill: parent
                visible: AppState.selectedApp !== undefined
                app: AppState.selectedApp ?? ({})
                parts: AppState.selectedAppParts
            }

            EmptyPanel {
                objectName: "emptyPanel"
                anchors.fill: parent
                visible: AppState.selectedApp === undefined
            }
        }
    }
}
