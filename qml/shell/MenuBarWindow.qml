import QtQuick
import Tidwick

// The menu-bar panel's window "panel": frameless, beside the tray icon with
// its edge facing the icon kept there, exactly as tall as the panel, and no
// entry of its own in the taskbar (the tray icon and the window opener see
// to both). It goes away on Escape, and when the user turns to another
// window (the tray icon watches the focus for it).
Window {
    id: panelWindow

    title: "Tidwick"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: panel.implicitWidth
    height: panel.implicitHeight
    color: Color.windowBackground

    MenuBarPanel {
        id: panel

        anchors.fill: parent
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Color.cardBorder
    }

    Shortcut {
        sequence: "Escape"
        onActivated: panelWindow.close()
    }
}
