pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Tidwick

// A framed surface: the card fill, the content clipped to the rounded shape,
// a 0.5-point border inside the edge and a soft shadow. It adds no padding:
// the content brings its own, e.g. `ColumnLayout { anchors.fill: parent;
// anchors.margins: 20 }`, and the card takes that child's implicit size plus
// its margins as its own.
Item {
    id: card

    property real radius: 14
    // Clipping to the rounded shape needs shaders. Under the software renderer
    // the content is clipped to the rectangle and the corners outside the
    // shape are covered with `backdrop`, the colour behind the card.
    property bool roundedClip: true
    property color backdrop: Color.windowBackground
    default property alias content: body.data

    readonly property Item contentItem: body.children.length > 0 ? body.children[0] : null

    implicitWidth: contentItem ? contentItem.implicitWidth + contentItem.anchors.leftMargin
                                 + contentItem.anchors.rightMargin : 0
    implicitHeight: contentItem ? contentItem.implicitHeight + contentItem.anchors.topMargin
                                  + contentItem.anchors.bottomMargin : 0

    SoftShadow {
        anchors.fill: parent
        radius: card.radius
        blur: 1.5
        offsetY: 1
        color: Qt.rgba(0, 0, 0, 0.05)
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        antialiasing: true
        color: Color.cardBackground
    }

    Item {
        id: body

        readonly property bool masked: card.roundedClip && GraphicsInfo.api !== GraphicsInfo.Software
                                       && GraphicsInfo.api !== GraphicsInfo.Unknown

        anchors.fill: parent
        clip: !body.masked
        layer.enabled: body.masked
        layer.effect: OpacityMask {
            maskSource: shape
        }
    }

    Repeater {
        model: card.roundedClip && !body.masked ? 4 : 0

        CornerCap {
            id: cap

            required property int index

            corner: index
            width: Math.min(card.radius, card.width / 2)
            height: Math.min(card.radius, card.height / 2)
            x: cap.index === 1 || cap.index === 2 ? card.width - cap.width : 0
            y: cap.index >= 2 ? card.height - cap.height : 0
            color: card.backdrop
        }
    }

    Rectangle {
        id: shape

        anchors.fill: parent
        radius: card.radius
        visible: false
        antialiasing: true
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        antialiasing: true
        color: "transparent"
        border.width: 0.5
        border.color: Color.cardBorder
    }
}
