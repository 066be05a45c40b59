import QtQuick

// A band of a card: a rectangle whose corners are rounded only at the ends
// where the band is the card's top or bottom. The rounded rectangle reaches
// past the other ends and is cut there, border and all.
Item {
    id: shape

    property real radius: 12
    property bool roundsTop: false
    property bool roundsBottom: false
    property color color: "transparent"
    property real borderWidth: 0
    property color borderColor: "transparent"

    clip: true

    Rectangle {
        readonly property real overhang: shape.radius + shape.borderWidth

        y: shape.roundsTop ? 0 : -overhang
        width: shape.width
        height: shape.height - y + (shape.roundsBottom ? 0 : overhang)
        radius: shape.radius
        antialiasing: true
        color: shape.color
        border.width: shape.borderWidth
        border.color: shape.borderColor
    }
}
