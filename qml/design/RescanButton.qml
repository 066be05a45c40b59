import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tidwick

// The plain "arrow.clockwise" button that asks a screen to look again, with
// its tooltip. The caller shows a spinner in its place while the work runs.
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

    contentItem: Symbol {
        name: "arrow.clockwise"
        pointSize: control.symbolSize
        weight: Font.Medium
        color: Color.textTertiary
        opacity: control.down ? 0.6 : 1
    }
}
