import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tidwick

// The plain "arrow.clockwise" button that asks a screen to look again, with
// its tooltip; Space or Return presses it. The caller shows a spinner in its place while the work runs.
T.AbstractButton {
    id: control

    property string tip
    property real symbolSize: 11

    implicitWidth: 18
    implicitHeight: 18
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.Button
    Accessible.name: tip

    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 600

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    // Return works the focused control, not the window's default button.
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    contentItem: Symbol {
        name: "arrow.clockwise"
        pointSize: control.symbolSize
        weight: Font.Medium
        color: Color.textTertiary
        opacity: control.down ? 0.6 : 1
    }

    FocusRing {
        target: control
        controlRadius: 4
    }
}
