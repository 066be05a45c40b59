pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Tidwick
import "GridMoves.js" as GridMoves

// The applications as tiles, as many columns of at least 112 points as
// fit, 6 points apart, made only where the view shows them. With no tile
// to show, one line says why. The keyboard reaches the grid at one tile
// (the chosen one, else the first), moves along it with the arrows and
// chooses with Return or Space.
Item {
    id: area

    // The tiles are made once this is set (the screen sets it a frame after
    // it opens).
    property bool filled: true
    // While set, tiles are made for the upper half only (the screen makes the
    // rest a frame later).
    property bool upperHalfOnly: false
    readonly property real gap: 6
    readonly property real usableWidth: Math.max(0, width - 20 - 16)
    readonly property int columns: Math.max(1, Math.floor((usableWidth + gap) / (112 + gap)))

    clip: true

    // Gives tile `index` the keyboard focus as a keyboard move does.
    function focusTile(index: int) {
        grid.positionViewAtIndex(index, GridView.Contain)
        grid.itemAtIndex(index)?.forceActiveFocus(Qt.TabFocusReason)
        grid.currentIndex = index
    }

    // Gives the tile of the application at `path` the keyboard, when it has one.
    function focusApp(path: string) {
        const index = AppState.appList.rowOf(path)
        if (index >= 0)
            area.focusTile(index)
    }

    function tileKey(event: KeyEvent, index: int, path: string) {
        if (event.modifiers === Qt.NoModifier
                && [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space].includes(event.key)) {
            event.accepted = true
            AppState.chooseApp(path)
            return
        }
        const next = GridMoves.target(event.key, event.modifiers, index, grid.count, area.columns)
        // An arrow at the edge is used up too, so it scrolls nothing.
        event.accepted = next >= 0 || [Qt.Key_Left, Qt.Key_Right, Qt.Key_Up, Qt.Key_Down].includes(event.key)
        if (next >= 0)
            area.focusTile(next)
    }

    GridView {
        id: grid

        objectName: "tileGrid"
        FocusKeeper.list: true
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: area.upperHalfOnly ? area.height / 2 : area.height
        anchors.leftMargin: 20
        anchors.rightMargin: 16 - area.gap
        topMargin: 4
        bottomMargin: 20
        cellWidth: (area.usableWidth + area.gap) / area.columns
        cellHeight: prototype.implicitHeight + area.gap
        boundsBehavior: Flickable.StopAtBounds
        // Tiles only where the view shows them: every search or order change
        // makes the visible ones anew, and each one made ahead would add to it.
        cacheBuffer: 0
        model: area.filled ? AppState.appList : null
        reuseItems: true

        // Along the screen's edge rather than the grid's inner margin.
        ScrollBar.vertical: ScrollBar {
            parent: area
            x: area.width - width
            height: area.height
            policy: ScrollBar.AsNeeded
        }

        delegate: FocusScope {
            id: cell

            required property int index
            required property string path
            required property string name
            required property string sizeText
            required property string lastUsedText
            required property bool selected

            width: grid.cellWidth
            height: grid.cellHeight

            // The keyboard enters the grid at the chosen tile; while it is in
            // the grid, a choice made elsewhere (the first tile, once an
            // uninstall took the chosen one) leaves it where it is.
            onSelectedChanged: {
                if (cell.selected && !grid.activeFocus)
                    grid.currentIndex = cell.index
            }
            Component.onCompleted: {
                if (cell.selected && !grid.activeFocus)
                    grid.currentIndex = cell.index
            }

            AppTile {
                objectName: "appTile"
                width: parent.width - area.gap
                height: parent.height - area.gap
                path: cell.path
                name: cell.name
                sizeText: cell.sizeText
                lastUsedText: cell.lastUsedText
                isSelected: cell.selected
                focus: true
                // One tile is the grid's Tab stop (and the one holding the
                // keyboard while the grid moves on from it).
                activeFocusOnTab: cell.GridView.isCurrentItem || activeFocus
                onAction: {
                    grid.currentIndex = cell.index
                    AppState.chooseApp(cell.path)
                }

                Keys.onPressed: event => area.tileKey(event, cell.index, cell.path)
                // Return chooses the focused tile, not the window's default button.
                Keys.onShortcutOverride: event => {
                    event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                }
            }
        }
    }

    // Sizes the cells: every tile has the same lines.
    AppTile {
        id: prototype

        visible: false
        name: "M"
        sizeText: "1 MB"
        lastUsedText: "Today"
    }

    Row {
        objectName: "gridState"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 60
        width: Math.min(implicitWidth, parent.width - 120)
        visible: AppState.appGridMessage !== ""
        spacing: 8

        ActivitySpinner {
            anchors.verticalCenter: parent.verticalCenter
            visible: AppState.isScanningApps
            size: 16
            label: "Finding your apps"
        }

        Text {
            objectName: "gridMessage"
            anchors.verticalCenter: parent.verticalCenter
            text: AppState.appGridMessage
            textFormat: Text.PlainText
            font: Fonts.system(13)
            color: Color.textSecondary
        }
    }
}
