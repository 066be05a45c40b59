import QtQuick
import QtQuick.Layouts
import Tidwick

// The uninstaller: the applications as a grid of tiles with search and
// order, and beside it everything the chosen one keeps, with the button
// that removes it. Every value lives in AppState; the screen binds to it.
Item {
    id: view

    readonly property string title: "Uninstaller"
    // Opening builds the page a part a frame: the columns' backgrounds, the
    // header, the grid, the chosen application's panel, then the tiles of
    // the upper half and the rest.
    // Made all at once, the first opening held the window for several
    // frames; a part a frame keeps each frame short.
    property int builtSteps: 0
    readonly property bool complete: builtSteps >= 6

    FocusKeeper.page: true
    implicitWidth: 800
    implicitHeight: 640

    Component.onCompleted: {
        AppState.scanApps(false)
        AppState.refreshSelectedAppRunning()
    }

    FrameAnimation {
        running: !view.complete
        onTriggered: view.builtSteps += 1
    }

    function holds(ancestor: Item, item: Item): bool {
        for (let at = item; at !== null; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

    // An uninstall by keys ends on the grid, at the tile now chosen: left
    // in the panel, the keyboard would be on a button acting on an
    // application the user never chose, or on the rest of the one just
    // cleaned (one more Return, or a key held down, would remove it).
    Connections {
        target: AppState

        function onIsUninstallingChanged() {
            if (!AppState.isUninstalling && view.holds(panelSide, view.Window.activeFocusItem))
                gridLoader.item?.focusApp(AppState.selectedApp?.path ?? "")
        }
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

            Loader {
                Layout.fillWidth: true
                // Two rows, when the window is too narrow for one, need more.
                Layout.preferredHeight: Math.max(52, implicitHeight + 20)
                Layout.leftMargin: 20
                Layout.rightMargin: 16
                active: view.builtSteps >= 2

                sourceComponent: Component {
                    // The title at the left and the order and search at the
                    // right; when they don't fit side by side, the order and
                    // search take a row of their own under the title.
                    GridLayout {
                        id: header

                        readonly property bool stacked: width < titleRow.implicitWidth + controlRow.implicitWidth + columnSpacing

                        objectName: "header"
                        columns: stacked ? 1 : 2
                        columnSpacing: 12
                        rowSpacing: 10

                        RowLayout {
                            id: titleRow

                            Layout.fillWidth: true
                            spacing: 12

                            Text {
                                text: "Uninstaller"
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
                        }

                        RowLayout {
                            id: controlRow

                            Layout.fillWidth: header.stacked
                            spacing: 12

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
                                Layout.fillWidth: header.stacked
                                Layout.preferredWidth: 150
                                text: AppState.appQuery
                                prompt: "Search apps"
                                onEdited: value => AppState.appQuery = value
                            }
                        }
                    }
                }
            }

            Loader {
                id: gridLoader

                Layout.fillWidth: true
                Layout.fillHeight: true
                active: view.builtSteps >= 3

                sourceComponent: Component {
                    AppGrid {
                        objectName: "appGrid"
                        filled: false
                    }
                }

                Binding {
                    target: gridLoader.item
                    property: "filled"
                    value: view.builtSteps >= 5
                    when: gridLoader.item !== null
                }

                Binding {
                    target: gridLoader.item
                    property: "upperHalfOnly"
                    value: !view.complete
                    when: gridLoader.item !== null
                }
            }
        }

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 0.5
            color: Color.separator
        }

        Rectangle {
            id: panelSide

            Layout.preferredWidth: 340
            Layout.fillHeight: true
            // The panel's own background until the panel is made.
            color: Color.panelBackground

            Loader {
                anchors.fill: parent
                active: view.builtSteps >= 4
                sourceComponent: detailPanel
            }

            Component {
                id: detailPanel

                AppDetailPanel {
                    objectName: "detailPanel"
                    visible: AppState.selectedApp !== undefined
                    app: AppState.selectedApp ?? ({})
                    parts: AppState.selectedAppParts
                }
            }

            EmptyPanel {
                objectName: "emptyPanel"
                anchors.fill: parent
                visible: AppState.selectedApp === undefined
            }
        }
    }
}
