pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The applications as tiles, as many columns of at least 112 points as
// fit, 6 points apart, made only where the view shows them. With no tile
// to show, one line says why.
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

    GridView {
        id: grid

        objectName: "tileGrid"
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

        delegate: Item {
            id: cell

            required property string path
            required property string name
            required property string sizeText
            required property string lastUsedText
            required property bool selected

            width: grid.cellWidth
            height: grid.cellHeight

            AppTile {
                objectName: "appTile"
                width: parent.width - area.gap
                height: parent.height - area.gap
                path: cell.path
                name: cell.name
                sizeText: cell.sizeText
                lastUsedText: cell.lastUsedText
                isSelected: cell.selected
                onAction: AppState.chooseApp(cell.path)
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
