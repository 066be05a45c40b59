import QtQuick
import QtQuick.Layouts
import Tidwick

// The right-hand column while no application can be shown: the last
// outcome, if any, above a note on what to do (or that apps are measured).
Rectangle {
    id: panel

    color: Color.panelBackground

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 24
        spacing: 12

        ResultBanner {
            objectName: "emptyBanner"
            Layout.fillWidth: true
            visible: AppState.uninstallResult !== undefined
            result: AppState.uninstallResult ?? ({})
        }

        Text {
            objectName: "panelNote"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: AppState.appPanelNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(12)
            color: Color.textSecondary
        }
    }
}
