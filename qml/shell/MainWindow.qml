import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The main window "main": never smaller than the 980 x 640 points the root
// view needs.
ApplicationWindow {
    title: "Tidwick"
    width: 1100
    height: 720
    minimumWidth: Math.max(980, root.implicitWidth)
    minimumHeight: Math.max(640, root.implicitHeight)
    color: Color.windowBackground

    RootView {
        id: root

        anchors.fill: parent
    }
}
