import QtQuick
import QtQuick.Layouts
import Tidwick

GallerySection {
    title: "Palette · " + (Color.dark ? "dark" : "light")

    FlowLayout {
        Layout.fillWidth: true
        spacing: 10
        lineSpacing: 12

        Repeater {
            model: PaletteTable.names

            Item {
                required property string modelData
                implicitWidth: 118
                implicitHeight: swatch.implicitHeight

                Column {
                id: swatch
                spacing: 4

                Rectangle {
                    width: 118
                    height: 34
                    radius: 8
                    color: Color[modelData]
                    border.width: 0.5
                    border.color: Color.separator
                }
                Caption {
                    width: 118
                    text: modelData
                    elide: Text.ElideRight
                    font: Fonts.monospaced(10)
                    color: Color.textSecondary
                }
                }
            }
        }
    }

    Caption { text: "Color.chartPalette, in order" }
    Row {
        spacing: 6
        Repeater {
            model: Color.chartPalette
            Column {
                required property color modelData
                required property int index
                spacing: 3
                Rectangle {
                    width: 56
                    height: 22
                    radius: 6
                    color: modelData
                }
                Caption {
                    text: index
                    font: Fonts.monospaced(10)
                }
            }
        }
    }
}
