import QtQuick
import Tidwick

// A line beneath a form control's title, in the form's secondary style.
Text {
    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: Fonts.system(11.5)
    color: Color.textSecondary
}
