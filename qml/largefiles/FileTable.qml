pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Tidwick
import "RowMoves.js" as RowMoves

// The listed files in a card: the column titles stay on top while the
// rows, made only as they scroll into view, move under them; a message
// stands in for the rows when nothing is listed. By keyboard the list is
// one Tab stop: Up and Down (Home, End) move the current row, Space ticks
// it, Return previews it, and the Menu key or Shift+F10 opens its menu.
Card {
    id: table

    // The context menu of the rows, for tests.
    readonly property alias menu: menu

    objectName: "fileTable"
    radius: 10

    // The text columns (name, kind, last opened, size, location) share what
    // the row leaves them by the widest text each holds; the name takes
    // what is left over.
    TableColumns {
        id: columns

        objectName: "columns"
        model: AppState.fileRows
        // Margins, the box, the badge, the eye and the gaps between them.
        available: table.width - 2 * 12 - 16 - 22 - 9 - 20 - 6 * 12
        titleFont: Fonts.system(11.5, Font.DemiBold)
        slack: 0
        columns: [
            { role: "name", font: Fonts.system(13), title: "", minimum: 60 },
            { role: "kind", font: Fonts.system(12), title: "Kind", minimum: 0 },
            { role: "lastOpenedText", font: Fonts.system(12), title: "Last opened", minimum: 0 },
            { role: "sizeText", font: Fonts.digits(13, Font.Medium), title: "Size", minimum: 0 },
            { role: "location", font: Fonts.system(12), title: "Location", minimum: 60 }
        ]
    }

    FileTableHeader {
        id: header

        objectName: "tableHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        columnWidths: columns.widths
    }

    ListView {
        id: list

        objectName: "fileList"
        anchors.fill: parent
        anchors.topMargin: header.height
        clip: true
        model: AppState.fileRows
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        // A stop only with a row to show the keyboard on; never taken away
        // while it holds the keyboard. Where the screen's keyboard lands.
        activeFocusOnTab: count > 0 || activeFocus
        FocusKeeper.landing: true
        // The keys below move the current row; the view's own would not
        // follow AppState.
        keyNavigationEnabled: false
        // No row of the view's own takes the keyboard from the list.
        currentIndex: -1

        Accessible.role: Accessible.List
        Accessible.name: "Files"
        Accessible.focusable: true

        // The row of the current file, or -1; looked up again whenever the
        // list changes (the count is read for its notification).
        readonly property int currentRow: AppState.filteredFileCount >= 0 ? AppState.fileRows.indexOf(AppState.focusedFileID) : -1

        // The file at `index` becomes the current row, scrolled into view.
        function moveTo(index: int) {
            if (count === 0)
                return
            const at = Math.max(0, Math.min(count - 1, index))
            positionViewAtIndex(at, ListView.Contain)
            const row = itemAtIndex(at) as FileRow
            if (row)
                AppState.focusedFileID = row.path
        }

        function currentItemRow(): FileRow {
            return currentRow >= 0 ? itemAtIndex(currentRow) as FileRow : null
        }

        // Coming in by keyboard shows where the keyboard is: the current
        // row, or the first.
        onActiveFocusChanged: {
            if (activeFocus)
                moveTo(Math.max(0, currentRow))
        }

        Keys.onPressed: event => {
            const to = RowMoves.rowAfter(event.key, event.modifiers, currentRow, count,
                                         Math.max(1, Math.floor(height / 36) - 1))
            if (to >= 0) {
                moveTo(to)
                event.accepted = true
                return
            }
            const row = currentItemRow()
            if (!row || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
                return
            if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
                AppState.toggleFileSelected(row.path)
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                AppState.previewFile(row.path)
                event.accepted = true
            } else if (RowMoves.asksForMenu(event.key, event.modifiers)) {
                positionViewAtIndex(currentRow, ListView.Contain)
                menu.origin = list
                menu.openFor(row.path, row, 24, row.height / 2)
                event.accepted = true
            }
        }
        // Return previews the current row, not the window's default button.
        Keys.onShortcutOverride: event => {
            event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        }

        delegate: FileRow {
            width: list.width
            columnWidths: columns.widths
            keyboardHere: list.activeFocus
            onMenuRequested: (path, x, y) => menu.openFor(path, this, x, y)
        }

        ScrollBar.vertical: ScrollBar {}
    }

    Column {
        objectName: "emptyMessage"
        anchors.left: parent.left
        anchors.right: parent.right
        y: header.height + 60
        visible: list.count === 0
        spacing: 10

        Spinner {
            objectName: "spinner"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: AppState.isScanningFiles
            size: 16
        }

        Text {
            objectName: "emptyText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 60
            anchors.rightMargin: 60
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: AppState.fileTableMessage
            textFormat: Text.PlainText
            font: Fonts.system(13)
            color: Color.textSecondary
        }
    }

    FileContextMenu {
        id: menu
    }
}
