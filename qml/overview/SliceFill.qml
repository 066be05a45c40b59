pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// How one slice of the disk is drawn, alike in the bar and in the legend: a
// chart colour for a measured category, the pulsing fill for what is still
// being measured, hatching for purgeable space. A `cornerRadius` rounds it
// by covering its corners with `backdrop`.
Item {
    id: fill

    // From an entry of AppState.diskSlices.
    property string kind
    property string colorName
    property real cornerRadius: 0
    property color backdrop: Color.cardBackground

    readonly property var palette: ({
        chartAccent: Color.chartAccent,
        chartSlate: Color.chartSlate,
        chartPeach: Color.chartPeach,
        chartGreen: Color.chartGreen,
        chartGrey: Color.chartGrey,
        chartSilver: Color.chartSilver
    })

    Rectangle {
        objectName: "colourFill"
        anchors.fill: parent
        visible: fill.colorName !== ""
        color: fill.palette[fill.colorName] ?? "transparent"
    }

    MeasuringFill {
        objectName: "measuringFill"
        anchors.fill: parent
        visible: fill.kind === "pending"
    }

    Hatching {
        objectName: "hatching"
        // Never of no size, even hidden: a painted item of no size paints
        // into an empty image.
        width: Math.max(1, fill.width)
        height: Math.max(1, fill.height)
        visible: fill.kind === "purgeable" && fill.width > 0 && fill.height > 0
        color: Color.chartGrey
        spacing: 5
        lineWidth: 2
    }

    Repeater {
        model: fill.cornerRadius > 0 ? 4 : 0

        CornerCap {
            id: cap

            required property int index

            corner: index
            width: Math.min(fill.cornerRadius, fill.width / 2)
            height: Math.min(fill.cornerRadius, fill.height / 2)
            x: cap.index === 1 || cap.index === 2 ? fill.width - cap.width : 0
            y: cap.index >= 2 ? fill.height - cap.height : 0
            color: fill.backdrop
        }
    }
}
