import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The main window "main": the menu bar over the root view, whose content is
// never smaller than the 980 x 640 points it needs. Its title is the shown
// page's. Qt Quick Controls draw from the window's palette, set from the
// design's colours.
ApplicationWindow {
    id: window

    title: Format.mainWindowTitle(AppState.selection, AppState.hasOnboarded)
    width: 1100
    height: 720
    minimumWidth: Math.max(980, root.implicitWidth)
    minimumHeight: Math.max(640, root.implicitHeight) + (menuBar ? menuBar.implicitHeight : 0)
    color: Color.windowBackground

    palette.window: Color.windowBackground
    palette.windowText: Color.textPrimary
    palette.base: Color.cardBackground
    palette.text: Color.textPrimary
    palette.button: Color.cardBackground
    palette.buttonText: Color.textPrimary
    palette.highlight: Color.accent
    palette.highlightedText: Color.onAccent
    palette.mid: Color.controlFill
    palette.dark: Color.textTertiary

    menuBar: AppMenuBar {}

    RootView {
        id: root

        anchors.fill: parent
    }
}
