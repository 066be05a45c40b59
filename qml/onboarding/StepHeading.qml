import QtQuick
import QtQuick.Layouts
import Tidwick

// The top of a permission step's text column: where the step stands, its
// title and its explanation, 14 points apart.
ColumnLayout {
    id: heading

    property string caption
    property string title
    property string explanation

    spacing: 14

    Text {
        objectName: "caption"
        text: heading.caption
        textFormat: Text.PlainText
        font: Fonts.system(12, Font.DemiBold)
        color: Color.accent
    }

    Text {
        objectName: "title"
        Layout.fillWidth: true
        text: heading.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: {
            const tracked = Fonts.system(26, Font.Bold)
            tracked.letterSpacing = -0.5
            return tracked
        }
        color: Color.textPrimary
    }

    Text {
        objectName: "explanation"
        Layout.fillWidth: true
        text: heading.explanation
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fonts.system(14)
        lineHeightMode: Text.FixedHeight
        lineHeight: metrics.lineSpacing + 4
        color: Color.textSecondary

        FontMetrics {
            id: metrics

            font: Fonts.system(14)
        }
    }
}
