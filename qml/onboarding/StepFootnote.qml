import QtQuick
import QtQuick.Layouts
import Tidwick

// The small print under a step's buttons; nothing when `text` is empty.
Text {
    Layout.fillWidth: true
    visible: text !== ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: Fonts.system(12)
    color: Color.textTertiary
}
