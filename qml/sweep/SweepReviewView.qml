pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick
import "KeyMoves.js" as KeyMoves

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

    FocusKeeper.page: true
    implicitWidth: 680
    implicitHeight: 640

    // The last focus outside the list, which tells from which side Tab came in.
    property Item focusOutsideList: null

    Component.onCompleted: AppState.sweepReviewAppeared()

    Window.onActiveFocusItemChanged: {
        const item = Window.activeFocusItem
        if (item !== null && !view.holds(list, item))
            view.focusOutsideList = item
    }

    function holds(ancestor, item) {
        for (let at = item; at !== null; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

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
        FocusKeeper.list: true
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

        // The name of the stop Up and Down keep to (the boxes or the lines).
        property string preferredStop: "mainLine"

        // Tab coming in lands on the first row from above and on the last
        // from the footer, whichever rows the window happened to make first.
        onActiveFocusChanged: {
            if (!activeFocus || count === 0)
                return
            const fromBelow = view.focusOutsideList !== null && view.holds(footer, view.focusOutsideList)
            const landing = fromBelow ? KeyMoves.target(count, count, 0, Qt.Key_Backtab, stopNamesAt, "")
                                      : KeyMoves.target(count, -1, 0, Qt.Key_Tab, stopNamesAt, "")
            // After the window has finished handing the focus in.
            if (landing !== null)
                Qt.callLater(focusStop, landing.index, landing.stop)
        }

        function bandAt(index) {
            // The list lays out and makes its rows when it is next polished:
            // a row not made yet (the list just grew, say) would have no stops.
            ensurePolished()
            positionViewAtIndex(index, ListView.Contain)
            const entry = itemAtIndex(index)
            return entry ? (entry as SweepReviewEntry).band : null
        }

        function stopNamesAt(index) {
            const band = bandAt(index)
            return band !== null ? band.stops().map(stop => stop.objectName) : []
        }

        function focusStop(index, stop) {
            const target = bandAt(index).stops()[stop]
            preferredStop = target.objectName
            target.forceActiveFocus(Qt.TabFocusReason)
            reveal(index)
        }

        // Scrolls row `index` clear of the footer that lies over the list's end.
        function reveal(index) {
            positionViewAtIndex(index, ListView.Contain)
            const entry = itemAtIndex(index)
            const below = entry.y + entry.height - contentY - (height - bottomMargin)
            if (below > 0)
                contentY += below
        }

        function moveFocus(index, from, key) {
            const move = KeyMoves.moveOf(key, 0)
            const at = bandAt(index).stops().indexOf(from)
            const landing = KeyMoves.target(count, index, at, move, stopNamesAt, preferredStop)
            if (landing !== null) {
                const keep = preferredStop
                focusStop(landing.index, landing.stop)
                if (move === Qt.Key_Up || move === Qt.Key_Down)
                    preferredStop = keep
                return
            }
            // Tab past either end leaves the list: forward to the footer,
            // back to the presets.
            if (move === Qt.Key_Tab)
                footer.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            else if (move === Qt.Key_Backtab)
                list.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        }

        ScrollBar.vertical: ScrollBar {
            policy: list.contentHeight + list.topMargin + list.bottomMargin > list.height
                    ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: SweepReviewEntry {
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
            band: piece.count > 0 ? piece.itemAt(0) : null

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
                    onKeyMoved: (from, key) => list.moveFocus(entry.index, from, key)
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
                    onKeyMoved: (from, key) => list.moveFocus(entry.index, from, key)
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
