import QtQuick
import Tidwick

Text {
    textFormat: Text.PlainText
    font: Fonts.system(11)
    color: Color.textTertiary
}
