import QtQuick
import QtQuick.Layouts
import Tidwick

// The home screen: the disk usage card on top and, below it, the card of
// the scan's phase, which cross-fades when the phase moves on. Above them,
// where a toolbar item would sit, the line on when the last sweep was made.
Item {
    id: overview

    readonly property string title: "Overview"

    FocusKeeper.page: true
    implicitWidth: 680
    implicitHeight: 640

    Item {
        id: toolbar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 38

        Text {
            objectName: "lastSwept"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            rightPadding: 8
            text: AppState.lastSweptText
            textFormat: Text.PlainText
            font: Fonts.system(13)
            color: Color.textTertiary
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: toolbar.height + 12
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.bottomMargin: 24
        spacing: 16

        DiskUsageCard {
            Layout.fillWidth: true
        }

        Item {
            id: phaseArea

            objectName: "phaseArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // One card per ScanPhase, in the order of its values; the
            // results fill the height left and scroll, the others take their own.
            Repeater {
                model: [
                    { card: idleCard, fills: false },
                    { card: scanningCard, fills: false },
                    { card: resultsCard, fills: true },
                    { card: successCard, fills: false },
                    { card: spotlessCard, fills: false }
                ]

                Loader {
                    required property var modelData
                    required property int index
                    readonly property bool current: AppState.scanPhase === index

                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: modelData.fills ? parent.height : item ? item.implicitHeight : 0
                    active: current || opacity > 0
                    visible: opacity > 0
                    enabled: current
                    opacity: current ? 1 : 0
                    sourceComponent: modelData.card

                    Behavior on opacity {
                        NumberAnimation { duration: Motion.smoothDuration; easing: Motion.smoothEasing }
                    }
                }
            }
        }
    }

    Component {
        id: idleCard

        IdleCard {}
    }

    Component {
        id: scanningCard

        ScanningCard {}
    }

    Component {
        id: resultsCard

        ScanResults {}
    }

    Component {
        id: successCard

        SweepSuccessCard {}
    }

    Component {
        id: spotlessCard

        SpotlessCard {}
    }
}
