import QtQuick
import QtQuick.Shapes

// A mouse pointer drawn 22 points tall: black, edged in white, over a soft
// shadow that falls 2 points down. Its tip is near the top-left corner.
Item {
    id: pointer

    // The outline on a 22-point frame.
    readonly property string outline: "M 4.6 1.3 L 4.6 18.3 L 8.8 14.3 L 11.7 20.7 L 14.4 19.5 L 11.7 13.2 L 17.4 13.2 Z"

    implicitWidth: 22
    implicitHeight: 22

    // The shadow, blurred by stacking wider and fainter copies.
    Repeater {
        model: [{spread: 3, outline: pointer.outline}, {spread: 1.8, outline: pointer.outline},
                {spread: 0.6, outline: pointer.outline}]

        Shape {
            id: layer

            required property var modelData

            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            antialiasing: true

            ShapePath {
                fillColor: Qt.rgba(0, 0, 0, 0.1)
                strokeColor: Qt.rgba(0, 0, 0, 0.1)
                strokeWidth: layer.modelData.spread
                joinStyle: ShapePath.RoundJoin

                PathSvg {
                    path: layer.modelData.outline
                }
            }
        }
    }

    Shape {
        anchors.fill: parent
        antialiasing: true

        ShapePath {
            fillColor: "black"
            strokeColor: "white"
            strokeWidth: 1
            joinStyle: ShapePath.RoundJoin

            PathSvg {
                path: pointer.outline
            }
        }
    }
}
