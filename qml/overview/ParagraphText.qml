import QtQuick

// Wrapped text with `lineGap` points added between its lines, shown in full.
Text {
    id: paragraph

    property real lineGap: 0

    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    lineHeightMode: Text.FixedHeight
    lineHeight: metrics.lineSpacing + lineGap

    FontMetrics {
        id: metrics

        font: paragraph.font
    }
}
