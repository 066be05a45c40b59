import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick

// The preview window's top bar: the file's name, where it stands in the
// list, steps to its neighbours and Open.
Rectangle {
    id: bar

    property string name
    property string path

    implicitHeight: 40
    color: Color.panelBackground

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 8

        Text {
            objectName: "previewName"
            Layout.fillWidth: true
            text: bar.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: Fonts.system(13, Font.DemiBold)
            color: Color.textPrimary
        }

        Text {
            objectName: "position"
            visible: AppState.quickLookIndex >= 0
            text: (AppState.quickLookIndex + 1) + " of " + AppState.filteredFileCount
            textFormat: Text.PlainText
            font: Fonts.digits(12)
            color: Color.textTertiary
        }

        StepButton {
            objectName: "previous"
            turn: 180
            enabled: AppState.quickLookIndex > 0
            onClicked: AppState.stepPreview(-1)
        }

        StepButton {
            objectName: "next"
            turn: 0
            enabled: AppState.quickLookIndex >= 0 && AppState.quickLookIndex + 1 < AppState.filteredFileCount
            onClicked: AppState.stepPreview(1)
        }

        PushButton {
            objectName: "open"
            text: "Open"
            onClicked: AppState.openFile(bar.path)
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: Color.separator
    }

    component StepButton: T.AbstractButton {
        id: step

        property real turn

        implicitWidth: 22
        implicitHeight: 22
        focusPolicy: Qt.NoFocus

        Accessible.role: Accessible.Button
        Accessible.name: turn === 0 ? "Next file" : "Previous file"

        contentItem: Symbol {
            rotation: step.turn
            name: "chevron.right"
            pointSize: 11
            weight: Font.DemiBold
            color: step.enabled ? Color.textSecondary : Color.separator
            opacity: step.down ? 0.6 : 1
        }
    }
}
