pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// The sweep review: what the last scan found that a sweep can remove, in
// one card per group, the presets, and the sweep button below. The cards
// are drawn band by band in one list, so that only the rows on screen exist
// however much was found. Coming into view before any scan of the run has
// finished starts one here.
Item {
    id: view

    readonly property string title: "Sweep"
    readonly property SweepReviewModel rows: AppState.sweepRows
    // Opening makes the header in one frame, the footer in the next, then the
    // rows of the list's upper half and the rest in a third and fourth: made
    // together, the first opening held the window for two frames.
    property int openingFrames: 0
    readonly property bool complete: openingFrames >= 4

    implicitWidth: 680
    implicitHeight: 640

    Component.onCompleted: AppState.sweepReviewAppeared()

    FrameAnimation {
        running: !view.complete
        onTriggered: view.openingFrames += 1
    }

    RowLayout {
        id: headerBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        height: 44
        spacing: 8

        Text {
            text: "Sweep"
            textFormat: Text.PlainText
            font: Fonts.system(15, Font.Bold)
            color: Color.textPrimary
        }

        Text {
            objectName: "found"
            text: view.rows.foundText
            textFormat: Text.PlainText
            font: Fonts.digits(12)
            color: Color.textTertiary
        }

        Item {
            Layout.fillWidth: true
        }

        SegmentedControl {
            objectName: "presets"
            enabled: view.rows.hasGroups
            opacity: enabled ? 1 : 0.5
            selection: view.rows.preset
            options: [
                { label: "Safe items", value: SweepPreset.Safe },
                { label: "All", value: SweepPreset.All },
                { label: "None", value: SweepPreset.Nothing }
            ]
            onActivated: value => AppState.sweepPreset = value
        }
    }

    ListView {
        id: list

        objectName: "sweepList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: headerBar.bottom
        height: (view.height - headerBar.height) / (view.complete ? 1 : 2)
        clip: true
        topMargin: 4
        // The footer lies over the list's end: the last card scrolls clear of it.
        bottomMargin: footer.height + 20
        boundsBehavior: Flickable.StopAtBounds
        // Rows are made as they scroll in: opening the page makes only the
        // screenful, not a further third of one below it.
        cacheBuffer: 0
        model: view.openingFrames >= 3 ? view.rows : null

        ScrollBar.vertical: ScrollBar {
            policy: list.contentHeight + list.topMargin + list.bottomMargin > list.height
                    ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: Item {
            id: entry

            required property int index
            required property bool isGroup
            required property int group
            required property string name
            required property string icon
            required property string countText
            required property string sizeText
            required property int checkState
            required property string itemId
            required property int safety
            required property string location
            required property string explanation
            required property string revealPath
            required property bool expanded
            required property bool lastInGroup
            readonly property real gap: isGroup && index > 0 ? 14 : 0

            width: ListView.view.width
            height: gap + (piece.count > 0 ? piece.itemAt(0).implicitHeight : 0)

            // One of the two pieces, made only for what this row is.
            Repeater {
                id: piece

                model: 1
                delegate: entry.isGroup ? head : itemRow
            }

            Component {
                id: head

                SweepGroupCard {
                    objectName: "group:" + entry.name
                    x: 24
                    y: entry.gap
                    width: entry.width - 48
                    group: entry.group
                    name: entry.name
                    icon: entry.icon
                    countText: entry.countText
                    sizeText: entry.sizeText
                    checkState: entry.checkState
                }
            }

            Component {
                id: itemRow

                SweepItemRow {
                    objectName: "item:" + entry.itemId
                    x: 24
                    y: entry.gap
                    width: entry.width - 48
                    itemId: entry.itemId
                    name: entry.name
                    safety: entry.safety
                    sizeText: entry.sizeText
                    location: entry.location
                    explanation: entry.explanation
                    revealPath: entry.revealPath
                    checked: entry.checkState === CheckState.on
                    expanded: entry.expanded
                    isBottom: entry.lastInGroup
                }
            }
        }
    }

    Column {
        objectName: "stateLine"
        anchors.horizontalCenter: parent.horizontalCenter
        y: headerBar.height + 4 + 80
        visible: !view.rows.hasGroups
        spacing: 8

        SweepSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: AppState.scanPhase === ScanPhase.Scanning
        }

        Text {
            objectName: "stateText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppState.scanPhase === ScanPhase.Scanning ? "Looking for things to sweep…"
                                                             : "Nothing to sweep right now."
            textFormat: Text.PlainText
            font: Fonts.system(13)
            color: Color.textSecondary
        }
    }

    Loader {
        id: footer

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        source: view.openingFrames >= 2 ? "SweepReviewFooter.qml" : ""
    }
}
