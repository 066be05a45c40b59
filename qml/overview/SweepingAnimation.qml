pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import Tidwick
import "SceneMotion.js" as SceneMotion

// The scanning card's scene: a scoop rocking on a warm disc while crumbs
// glide into its mouth, fade and shrink, over and over. Everything in it is
// a function of its clock.
Item {
    id: scene

    // Each crumb's start offset from the scoop's lip and its radius: { x, y, r }.
    property var crumbs: []
    property real period: 2.5
    readonly property real t: clock.t
    readonly property alias clock: clock

    implicitWidth: 280
    implicitHeight: 220

    SceneClock {
        id: clock
    }

    Rectangle {
        x: 70
        y: 10
        width: 200
        height: 200
        radius: 100
        antialiasing: true
        color: Color.warmBackground
    }

    // The scoop, drawn on a 100 x 100 grid scaled to its 200-point surface.
    Shape {
        id: scoop

        readonly property real unit: width / 100

        objectName: "scoop"
        x: 70
        y: 10
        width: 200
        height: 200
        antialiasing: true
        transform: Rotation {
            origin.x: scoop.width * 0.8
            origin.y: scoop.height * 0.7
            angle: SceneMotion.scoopRock(scene.t, scene.period)
        }

        ShapePath {
            fillColor: Color.accent
            fillRule: ShapePath.WindingFill
            strokeColor: "transparent"
            scale: Qt.size(scoop.unit, scoop.unit)
            startX: 32
            startY: 72

            PathLine { x: 72; y: 72 }
            PathQuad { x: 77; y: 67; controlX: 77; controlY: 72 }
            PathLine { x: 77; y: 36 }
            PathQuad { x: 72; y: 33; controlX: 77; controlY: 30.5 }
            PathLine { x: 35; y: 62 }
            PathQuad { x: 32; y: 72; controlX: 27; controlY: 68 }
        }

        ShapePath {
            fillColor: "transparent"
            strokeColor: Color.accent
            strokeWidth: 7 * scoop.unit
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            scale: Qt.size(scoop.unit, scoop.unit)
            startX: 77
            startY: 45

            PathLine { x: 88; y: 39 }
        }
    }

    Repeater {
        model: scene.crumbs

        Rectangle {
            id: crumb

            required property var modelData
            required property int index
            readonly property var look: SceneMotion.crumb(index, modelData.x, modelData.y, modelData.r,
                                                          scene.t, scene.period)

            x: look.x
            y: look.y
            width: 2 * modelData.r
            height: 2 * modelData.r
            radius: modelData.r
            antialiasing: true
            scale: look.scale
            opacity: look.opacity
            color: [Color.warmForeground, Color.accent, Color.chartSlate][index % 3]
        }
    }
}
