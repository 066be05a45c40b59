import QtQuick
import Tidwick

// The folder in view as two rings: its children inside, their children
// outside. The pointer on an arc highlights its child's whole wedge until
// it enters another arc or leaves the chart; a click on an arc opens its
// folder, a click in the middle goes back up. When the folder changes, the
// old chart fades and shrinks away as the new one grows in from 0.92.
Item {
    id: sunburst

    // The folder in view (a StorageNode) and the names that lead to it.
    property var node
    property var path: []

    property bool started: false

    function show(next) {
        if (!next)
            return
        if (started && chart.node.name !== next.name) {
            leavingChart.showCopyOf(chart)
            leavingCentre.name = centre.name
            leavingCentre.sizeText = centre.sizeText
            leavingCentre.showsBack = centre.showsBack
            swap.restart()
        }
        chart.node = next
    }

    implicitWidth: 420
    implicitHeight: 420

    onNodeChanged: if (started) show(node)
    Component.onCompleted: {
        show(node)
        started = true
    }

    Item {
        id: leavingFace

        anchors.fill: parent
        enabled: false
        visible: opacity > 0
        opacity: 0

        SunburstChart {
            id: leavingChart

            anchors.fill: parent
        }

        SunburstCentre {
            id: leavingCentre

            anchors.centerIn: parent
        }
    }

    Item {
        id: face

        anchors.fill: parent

        SunburstChart {
            id: chart

            objectName: "chart"
            anchors.fill: parent
            path: sunburst.path
            hover: AppState.storageHover

            onEntered: owner => AppState.storageHover = owner
            // The centre and the gaps change nothing; leaving the chart does.
            onExited: AppState.storageHover = ""
            onOpened: drill => {
                AppState.storagePath = drill
                AppState.storageHover = ""
            }
        }

        SunburstCentre {
            id: centre

            readonly property var shown: StorageChart.centre(chart.node, AppState.storageHover)

            objectName: "centre"
            anchors.centerIn: parent
            name: shown.name
            sizeText: shown.sizeText
            showsBack: AppState.storagePath.length > 0

            onClicked: {
                AppState.storageBack()
                AppState.storageHover = ""
            }
        }
    }

    ParallelAnimation {
        id: swap

        NumberAnimation {
            target: leavingFace
            property: "opacity"
            from: 1
            to: 0
            duration: Motion.smoothDuration
            easing: Motion.smoothEasing
        }
        NumberAnimation {
            target: leavingFace
            property: "scale"
            from: 1
            to: 0.92
            duration: Motion.smoothDuration
            easing: Motion.smoothEasing
        }
        NumberAnimation {
            target: face
            property: "opacity"
            from: 0
            to: 1
            duration: Motion.smoothDuration
            easing: Motion.smoothEasing
        }
        NumberAnimation {
            target: face
            property: "scale"
            from: 0.92
            to: 1
            duration: Motion.smoothDuration
            easing: Motion.smoothEasing
        }
    }
}
