import QtQuick
import Tidwick

// The About window "about": exactly the size of its content, not resizable.
Window {
    id: aboutWindow

    // Opens the acknowledgements sheet and returns its window.
    function showAcknowledgements() {
        view.showAcknowledgements = true
        return view.sheet
    }

    title: "About Tidwick"
    flags: Qt.Dialog
    color: Color.windowBackground
    width: view.implicitWidth
    height: view.implicitHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    AboutView {
        id: view

        anchors.fill: parent
    }

    Shortcut {
        sequences: ["Ctrl+W", "Escape"]
        onActivated: aboutWindow.close()
    }
}
