import QtQuick
import Tidwick

// One band of a sweep group's card, as the list draws the card piece by
// piece so that only the rows on screen exist: the card's fill (with an
// optional `tint` over it) and its 0.5-point border, the corners rounded at
// the card's top and bottom, and the card's soft shadow under its last band.
// The content (the children) sits between the fill and the border. A list
// shows dozens of bands at once, so a band is a few plain shapes in one clip.
Item {
    id: band

    property bool isTop: false
    property bool isBottom: false
    property color tint: "transparent"
    readonly property real radius: 12
    default property alias content: body.data

    // Made only under the card's last band.
    Loader {
        // Starts a corner below the band's top, so that only its lower
        // edge shows past the fill.
        anchors.fill: parent
        anchors.topMargin: band.radius
        active: band.isBottom
        sourceComponent: SoftShadow {
            radius: 12
            blur: 1.5
            offsetY: 1
            color: Qt.rgba(0, 0, 0, 0.05)
        }
    }

    // The card's rounded rectangle reaches past the ends where the band is
    // not the card's top or bottom, and is cut there, border and all.
    Item {
        id: cut

        readonly property real overhang: band.radius + 0.5
        readonly property real shapeY: band.isTop ? 0 : -overhang
        readonly property real shapeHeight: band.height - shapeY + (band.isBottom ? 0 : overhang)

        anchors.fill: parent
        clip: true

        Rectangle {
            y: cut.shapeY
            width: cut.width
            height: cut.shapeHeight
            radius: band.radius
            antialiasing: true
            color: Color.cardBackground
        }

        Rectangle {
            y: cut.shapeY
            width: cut.width
            height: cut.shapeHeight
            visible: band.tint.a > 0
            radius: band.radius
            antialiasing: true
            color: band.tint
        }

        Item {
            id: body

            anchors.fill: parent
        }

        Rectangle {
            y: cut.shapeY
            width: cut.width
            height: cut.shapeHeight
            radius: band.radius
            antialiasing: true
            color: "transparent"
            border.width: 0.5
            border.color: Color.cardBorder
        }
    }
}
