pragma ComponentBehavior: Bound

import QtQuick

// The soft drop shadow of a rounded rectangle the size of this item. A few
// stacked translucent shapes, spread like a Gaussian blur of `blur` points,
// so that every renderer (including the software one) draws it the same.
Item {
    id: shadow

    property real radius: 0
    property real blur: 1
    property real offsetX: 0
    property real offsetY: 0
    property color color: Qt.rgba(0, 0, 0, 0.1)

    // Where each band's edge sits, in blur sigmas: the normal distribution at
    // 1/8, 3/8, 5/8 and 7/8, or in sixteenths for a wide blur, whose bands
    // would otherwise show.
    readonly property var quantiles: blur > 4 ? [-1.53, -0.89, -0.49, -0.16, 0.16, 0.49, 0.89, 1.53]
                                              : [-1.15, -0.32, 0.32, 1.15]
    readonly property real layerAlpha: 1 - Math.pow(1 - color.a, 1 / quantiles.length)

    Repeater {
        model: shadow.quantiles
        Rectangle {
            id: band

            required property real modelData
            readonly property real spread: shadow.blur / 2 * band.modelData

            x: shadow.offsetX - band.spread
            y: shadow.offsetY - band.spread
            width: shadow.width + 2 * band.spread
            height: shadow.height + 2 * band.spread
            radius: Math.max(0, shadow.radius + band.spread)
            antialiasing: true
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.layerAlpha)
        }
    }
}
