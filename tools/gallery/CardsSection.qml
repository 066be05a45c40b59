import QtQuick
import QtQuick.Layouts
import Tidwick

ColumnLayout {
    spacing: 14
    Layout.fillWidth: true

    Caption { text: "card radius 14 (overview), 12 (list cards), 10 (tables); rows reach the edge and are clipped" }
    RowLayout {
        spacing: 18
        Repeater {
            model: [14, 12, 10]
            Card {
                required property int modelData
                radius: modelData
                implicitWidth: 200
                implicitHeight: 112

                Column {
                    anchors.fill: parent
                    Rectangle {
                        width: parent.width
                        height: 30
                        color: Color.hoverFill
                        Text {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: "radius " + modelData
                            font: Fonts.system(12, Font.DemiBold)
                            color: Color.textPrimary
                        }
                    }
                    Rectangle { width: parent.width; height: 0.5; color: Color.separator }
                    Repeater {
                        model: 3
                        Rectangle {
                            required property int index
                            width: parent.width
                            height: 27
                            color: index % 2 ? Color.hoverFill : "transparent"
                            Text {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Row " + (index + 1)
                                font: Fonts.system(12)
                                color: Color.textSecondary
                            }
                        }
                    }
                }
            }
        }
    }

    Caption { text: "SelectionFooter with divider and actions" }
    SelectionFooter {
        Layout.fillWidth: true
        size: "4.2 GB"
        count: "12 items"
        note: "Moved to the Trash, so you can put anything back."
        showsDivider: true

        Rectangle {
            implicitWidth: sweepLabel.implicitWidth + 30
            implicitHeight: 28
            radius: 14
            color: Color.accent
            Row {
                id: sweepLabel
                anchors.centerIn: parent
                spacing: 6
                SweepGlyph { size: 15; lineWidth: 2; color: Color.onAccent; anchors.verticalCenter: parent.verticalCenter }
                Text { text: "Sweep"; font: Fonts.system(13, Font.DemiBold); color: Color.onAccent }
            }
        }
    }
}
