pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// The developer files: what build tools, simulators, archives, package
// managers and Docker leave behind, one card per section, with a sweep of
// every safe item up top and a sweep of the ticked ones in the footer. Both
// keep working state in AppState, so leaving the screen cancels nothing.
Item {
    id: view

    readonly property string title: "Developer"

    FocusKeeper.page: true
    implicitWidth: 680
    implicitHeight: 640

    Component.onCompleted: AppState.showDeveloperFiles()

    // Up or Down from a row's tick: the next tick along the Tab order, which
    // runs through the rows in reading order (rows next to the one in view
    // are always made), staying put at either end of the list.
    // (Untyped: the linter of Qt 6.4 crashes on a typed `from` here.)
    function step(from, down) {
        const next = (from as Item).nextItemInFocusChain(down)
        if (!next || next.objectName !== "check" || !view.holds(pageColumn, next))
            return
        // The chain wraps around at the ends.
        const gap = next.mapToItem(from, 0, 0).y
        if (down ? gap > 0 : gap < 0)
            next.forceActiveFocus(down ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    // The made row showing the item `id`, if any.
    function rowShowing(within: Item, id: string): DevItemRow {
        for (let i = 0; i < within.children.length; ++i) {
            const child = within.children[i]
            const row = child as DevItemRow
            if (row && row.item.id === id)
                return row
            const found = rowShowing(child, id)
            if (found)
                return found
        }
        return null
    }

    function holds(ancestor: Item, item: Item): bool {
        for (let at = item; at !== null; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

    // Whatever the keyboard reaches in the list comes into view, clear of
    // the toolbar and the footer, with the next row in reach. Scrolling
    // hands the made rows other items: the keyboard stays with its item.
    function reveal(item) {
        if (!holds(pageColumn, item))
            return
        let row = null
        for (let at = item; at !== null && row === null; at = at.parent)
            row = at as DevItemRow
        const id = row ? row.item.id ?? "" : ""
        // A card's first row brings its header along.
        let card = null
        for (let at = row && row.y === 0 ? row : null; at !== null && card === null; at = at.parent)
            card = at as DevSectionCard
        const top = (card ? card.y : item.mapToItem(pageColumn, 0, 0).y) - 20
        const bottom = item.mapToItem(pageColumn, 0, item.height).y + 20
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.max(0, Math.min(scroller.contentHeight - scroller.height, bottom - scroller.height))
        else
            return
        const kept = id !== "" ? rowShowing(pageColumn, id) : null
        if (kept && !kept.check.activeFocus)
            kept.check.forceActiveFocus(Qt.TabFocusReason)
    }

    Connections {
        target: view.Window.window

        function onActiveFocusItemChanged() {
            const item = view.Window.activeFocusItem
            if (item)
                view.reveal(item)
        }
    }

    // Where a toolbar's primary action would sit.
    Item {
        id: toolbar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 38

        PushButton {
            id: sweepAll

            objectName: "sweepAllButton"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            prominent: true
            text: AppState.devSweepAllLabel
            enabled: AppState.canSweepAllSafeDevItems
            onClicked: AppState.sweepAllSafeDevItems()

            contentItem: Row {
                spacing: 5

                SweepGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 15
                    width: 15
                    height: 15
                    lineWidth: 2
                    color: Color.onAccent
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: sweepAll.text
                    textFormat: Text.PlainText
                    font: Fonts.digits(12, Font.Medium)
                    color: Color.onAccent
                }
            }
        }
    }

    Flickable {
        id: scroller

        objectName: "devScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toolbar.bottom
        anchors.bottom: footer.top
        contentWidth: width
        contentHeight: pageColumn.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        Column {
            id: pageColumn

            FocusKeeper.list: true
            x: 24
            width: scroller.width - 48
            topPadding: 12
            bottomPadding: 20
            spacing: 14

            Column {
                objectName: "looking"
                width: parent.width
                visible: AppState.devListState === "looking"
                topPadding: 80
                spacing: 8

                ActivitySpinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 16
                    label: lookingText.text
                }

                Text {
                    id: lookingText

                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Looking for developer files…"
                    textFormat: Text.PlainText
                    font: Fonts.system(13)
                    color: Color.textSecondary
                }
            }

            Text {
                objectName: "nothingFound"
                width: parent.width
                visible: AppState.devListState === "empty"
                topPadding: 80
                horizontalAlignment: Text.AlignHCenter
                text: "No developer files to clear."
                textFormat: Text.PlainText
                font: Fonts.system(13)
                color: Color.textSecondary
            }

            RowLayout {
                objectName: "summary"
                x: 2
                width: parent.width - 4
                visible: AppState.devListState === "sections"
                spacing: 12

                Text {
                    objectName: "total"
                    Layout.alignment: Qt.AlignBaseline
                    text: AppState.devTotalText
                    textFormat: Text.PlainText
                    font: {
                        const face = Fonts.digits(30, Font.Bold)
                        face.letterSpacing = -0.6
                        return face
                    }
                    color: Color.textPrimary
                }

                Text {
                    objectName: "summaryText"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBaseline
                    text: AppState.devSummaryText
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Fonts.system(13)
                    color: Color.textSecondary
                }

                ActivitySpinner {
                    objectName: "summarySpinner"
                    Layout.alignment: Qt.AlignVCenter
                    visible: AppState.isScanningDeveloper
                    size: 10
                    label: "Looking for developer files"
                }
            }

            Repeater {
                model: AppState.devSectionCards

                DevSectionCard {
                    required property var modelData

                    objectName: "devSectionCard"
                    width: pageColumn.width
                    section: modelData
                    visibleTop: scroller.contentY - y
                    visibleBottom: visibleTop + scroller.height
                    onStepped: (from, down) => view.step(from, down)
                }
            }
        }
    }

    SelectionFooter {
        id: footer

        objectName: "footer"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        size: AppState.devSelectedSizeText
        count: AppState.devSelectedCountText
        note: AppState.devFooterNote
        showsDivider: true

        // A sweep may wait minutes on a tool's own clean-up command.
        ActivitySpinner {
            objectName: "sweepSpinner"
            anchors.verticalCenter: parent.verticalCenter
            visible: AppState.isSweeping
            size: 16
            label: "Sweeping"
        }

        PushButton {
            id: removeButton

            objectName: "sweepSelectedButton"
            large: true
            text: AppState.devRemoveLabel
            enabled: AppState.canSweepSelectedDevItems
            onClicked: AppState.sweepSelectedDevItems()

            contentItem: Row {
                spacing: 6

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "trash"
                    size: 15
                    weight: Font.DemiBold
                    color: removeButton.enabled ? Color.textPrimary : Color.textTertiary
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: removeButton.text
                    textFormat: Text.PlainText
                    font: Fonts.system(13, Font.DemiBold)
                    color: removeButton.enabled ? Color.textPrimary : Color.textTertiary
                }
            }
        }
    }
}
