pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// One band of a sweep group's card, as the list draws the card piece by
// piece so that only the rows on screen exist: the card's fill (with an
// optional `tint` over it) and its 0.5-point border, the corners rounded at
// the card's top and bottom, and the card's soft shadow under its last band.
// The content (the children) sits between the fill and the border.
Item {
    id: band

    property bool isTop: false
    property bool isBottom: false
    property color tint: "transparent"
    readonly property real radius: 12
    default property alias content: body.data

    SoftShadow {
        // Starts a corner below the band's top, so that only its lower
        // edge shows past the fill.
        anchors.fill: parent
        anchors.topMargin: band.radius
        visible: band.isBottom
        radius: band.radius
        blur: 1.5
        offsetY: 1
        color: Qt.rgba(0, 0, 0, 0.05)
    }

    SweepCardShape {
        anchors.fill: parent
        radius: band.radius
        roundsTop: band.isTop
        roundsBottom: band.isBottom
        color: Color.cardBackground
    }

    SweepCardShape {
        anchors.fill: parent
        visible: band.tint.a > 0
        radius: band.radius
        roundsTop: band.isTop
        roundsBottom: band.isBottom
        color: band.tint
    }

    Item {
        id: body

        anchors.fill: parent
    }

    SweepCardShape {
        anchors.fill: parent
        radius: band.radius
        roundsTop: band.isTop
        roundsBottom: band.isBottom
        borderWidth: 0.5
        borderColor: Color.cardBorder
    }
}
