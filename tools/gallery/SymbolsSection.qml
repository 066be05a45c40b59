import QtQuick
import QtQuick.Layouts
import Tidwick

GallerySection {
    readonly property var names: [
        "tidwick", "checkmark", "checkmark.circle.fill", "checkmark.shield", "xmark.circle.fill",
        "exclamationmark.triangle.fill", "chevron.right", "chevron.left.forwardslash.chevron.right",
        "arrow.clockwise", "arrow.counterclockwise", "arrow.down.to.line", "trash", "folder",
        "questionmark.folder", "eye", "magnifyingglass", "sparkles", "shippingbox", "iphone", "hammer",
        "archivebox", "cube.transparent", "lock", "plus", "cursorarrow", "hand.raised.fill", "doc.text",
        "doc.text.magnifyingglass", "gauge.with.dots.needle.67percent", "minus.square", "chart.pie",
        "slider.horizontal.3", "no.such.symbol"
    ]

    title: "Icon · symbols at 16 and 24 points"

    FlowLayout {
        Layout.fillWidth: true
        spacing: 8
        lineSpacing: 10

        Repeater {
            model: names

            Column {
                required property string modelData
                width: 128
                spacing: 4

                Row {
                    spacing: 10
                    Icon {
                        name: modelData
                        size: 16
                        color: Color.textPrimary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Icon {
                        name: modelData
                        size: 24
                        color: Color.accent
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Caption {
                    width: parent.width
                    text: modelData
                    elide: Text.ElideMiddle
                    font: Fonts.monospaced(9)
                }
            }
        }
    }

    Caption { text: "IconTile" }
    Row {
        spacing: 10
        IconTile { icon: "sparkles" }
        IconTile { icon: "chevron.left.forwardslash.chevron.right" }
        IconTile { icon: "shippingbox" }
        IconTile { icon: "doc.text" }
        IconTile { icon: "iphone" }
        IconTile { icon: "tidwick" }
        IconTile { icon: "lock"; tint: Color.warmForeground; background: Color.warmBackground }
    }
}
