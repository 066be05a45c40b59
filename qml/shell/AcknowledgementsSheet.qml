import QtQuick
import Tidwick

// The acknowledgements, 520 x 420 points, over the window of the item that
// builds it, shown as soon as it is built. The text is read then; it scrolls
// (by the keys too) and can be selected and copied. "Done", Return and
// Escape close it.
Window {
    id: sheet

    readonly property string text: AppInfo.loadAcknowledgements()

    title: "Acknowledgements"
    flags: Qt.Dialog
    modality: Qt.WindowModal
    visible: true
    color: Color.windowBackground
    width: 520
    height: 420
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    AcknowledgementsView {
        anchors.fill: parent
        anchors.margins: 18
        text: sheet.text
        onDone: sheet.close()
    }

    Shortcut {
        sequence: "Escape"
        onActivated: sheet.close()
    }
}
