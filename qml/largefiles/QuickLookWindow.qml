import QtQuick
import QtQuick.Layouts
import Tidwick

// The preview of the listed file that AppState.quickLookURL names: a
// picture, the start of a text, or the file's facts. The arrow keys step
// through the listed files in their order; Space, Escape or closing the
// window ends the preview.
Window {
    id: window

    readonly property string path: AppState.quickLookURL
    readonly property FilePreview preview: preview
    // Centred over the main window the first time; where the user left it after.
    property bool placed: false

    width: 760
    height: 560
    minimumWidth: 420
    minimumHeight: 300
    visible: path !== ""
    title: preview.name
    color: Color.windowBackground

    onVisibleChanged: {
        if (!visible)
            return
        if (!placed && transientParent) {
            x = transientParent.x + (transientParent.width - width) / 2
            y = transientParent.y + (transientParent.height - height) / 2
            placed = true
        }
        requestActivate()
    }
    onClosing: AppState.quickLookURL = ""

    Shortcut {
        sequences: ["Space", "Escape"]
        onActivated: AppState.quickLookURL = ""
    }

    Shortcut {
        sequences: ["Right", "Down"]
        onActivated: AppState.stepPreview(1)
    }

    Shortcut {
        sequences: ["Left", "Up"]
        onActivated: AppState.stepPreview(-1)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PreviewBar {
            Layout.fillWidth: true
            name: preview.name
            path: window.path
        }

        // Nothing on the desktop could open the file: where it is.
        Text {
            objectName: "openProblem"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            visible: text !== ""
            text: AppState.openProblems[window.path] ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(12)
            color: Color.reviewForeground
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            FilePreview {
                id: preview

                objectName: "filePreview"
                anchors.fill: parent
                anchors.margins: 16
                path: window.path
                listed: AppState.quickLookFile
            }

            PreviewText {
                anchors.fill: parent
                visible: preview.status === FilePreview.Text
                text: preview.text
                note: preview.textIsCut ? "The first 64 KB of " + preview.sizeText + "." : ""
            }

            PreviewFacts {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: preview.status === FilePreview.Info
                preview: preview
            }

            Spinner {
                objectName: "loading"
                anchors.centerIn: parent
                visible: preview.status === FilePreview.Loading
            }
        }
    }
}
