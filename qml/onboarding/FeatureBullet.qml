import QtQuick
import Tidwick

// One promise of the welcome step: a symbol over a short centred line,
// 170 points wide.
Column {
    id: bullet

    property string symbol
    property string text

    width: 170
    spacing: 8

    Symbol {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 24
        height: 24
        name: bullet.symbol
        pointSize: 20
        color: Color.accent
    }

    Text {
        width: parent.width
        text: bullet.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Fonts.system(12.5)
        color: Color.textSecondary
    }
}
