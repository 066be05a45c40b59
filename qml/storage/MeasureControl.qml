import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tidwick

// "Measure again", the one place a measurement is forced; while one runs a
// mini spinner stands in its place and nothing else can start one.
Item {
    id: control

    implicitWidth: 16
    implicitHeight: 16

    T.AbstractButton {
        id: button

        objectName: "measureAgain"
        anchors.fill: parent
        visible: !AppState.isScanningStorage
        hoverEnabled: true
        focusPolicy: Qt.TabFocus

        Accessible.role: Accessible.Button
        Accessible.name: "Measure again"
        Accessible.focusable: true

        Keys.onReturnPressed: button.clicked()
        Keys.onEnterPressed: button.clicked()
        Keys.onShortcutOverride: event => {
            event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        }

        ToolTip.visible: hovered
        ToolTip.delay: 700
        ToolTip.text: "Measure again"

        onClicked: AppState.scanStorage(true)

        contentItem: Symbol {
            name: "arrow.clockwise"
            pointSize: 11
            weight: Font.Medium
            color: Color.textTertiary
        }

        FocusRing {
            target: button
            controlRadius: 8
        }
    }

    MiniSpinner {
        objectName: "measuring"
        anchors.centerIn: parent
        visible: AppState.isScanningStorage
    }
}
