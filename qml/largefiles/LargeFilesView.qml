import QtQuick
import QtQuick.Layouts
import Tidwick

// The large and old files: a summary over the filters, the table of the
// files they let through, and a footer to preview or remove the ticked
// ones. Everything it shows lives in AppState; the preview window opens
// whenever AppState.quickLookURL names a file.
Item {
    id: view

    // The preview window, for tests and scenes.
    readonly property alias previewWindow: preview

    objectName: "largeFilesView"
    FocusKeeper.page: true
    implicitWidth: 764
    implicitHeight: 680

    Component.onCompleted: AppState.scanFiles(false)
    // The preview belongs to the screen and goes with it.
    Component.onDestruction: AppState.quickLookURL = ""

    // A removal's sentence stays until the user next changes the ticks. The
    // removal's own change to them comes before it leaves the sentence.
    Connections {
        target: AppState

        function onFileSelectionChanged() {
            AppState.clearFileResult()
        }
    }

    Shortcut {
        sequence: "Ctrl+Y"
        enabled: AppState.filteredFileCount > 0
        onActivated: AppState.previewChosenFile()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8

            Text {
                objectName: "title"
                Layout.alignment: Qt.AlignBaseline
                text: "Large & Old Files"
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Fonts.system(15, Font.Bold)
                color: Color.textPrimary
            }

            Text {
                objectName: "summary"
                Layout.alignment: Qt.AlignBaseline
                text: AppState.fileListSummary
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Fonts.digits(12)
                color: Color.textTertiary
            }

            Spinner {
                objectName: "searching"
                Layout.alignment: Qt.AlignVCenter
                visible: AppState.isScanningFiles
                size: 12
            }

            RescanButton {
                objectName: "searchAgain"
                Layout.alignment: Qt.AlignVCenter
                visible: !AppState.isScanningFiles
                tip: "Search again"
                onClicked: AppState.scanFiles(true)
            }

            Item {
                Layout.fillWidth: true
            }
        }

        FilterBar {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 12
        }

        FileTable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
        }

        SelectionFooter {
            objectName: "footer"
            Layout.fillWidth: true
            size: AppState.selectedFilesSizeText
            count: AppState.selectedFilesCountText
            note: AppState.fileResultNote

            QuickLookButton {
                objectName: "quickLookButton"
                enabled: AppState.filteredFileCount > 0
                onClicked: AppState.previewChosenFile()
            }

            PushButton {
                objectName: "removeButton"
                large: true
                prominent: true
                text: AppState.alwaysUseTrash ? "Move to Trash" : "Delete"
                enabled: AppState.selectedFileCount > 0 && !AppState.isTrashingFiles
                // The keyboard waits on it while the removal runs; once
                // nothing is left ticked it goes back to the table.
                FocusKeeper.waits: AppState.isTrashingFiles
                onClicked: AppState.trashSelectedFiles()
            }
        }
    }

    QuickLookWindow {
        id: preview

        objectName: "quickLookWindow"
    }
}
