pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick
import "RowKeys.js" as RowKeys

// The right-hand column: every child of the folder in view, in the tree's
// order, with the volume's free space below. While the first measurement
// has nothing to list, a labelled spinner says so. The keyboard reaches the
// list at its current row (one Tab stop) and moves along it with the arrows;
// Return, Space or Right opens a folder, Left or Backspace goes back to the
// one above, Shift+F10 or the Menu key opens the row's context menu.
Rectangle {
    id: list

    // The folder in view (a StorageNode).
    property var node

    implicitWidth: 300
    color: Color.panelBackground

    // Gives row `index` the keyboard focus as a keyboard move does, and makes
    // it the list's current row.
    function focusRow(index: int) {
        if (index < 0 || index >= rowsView.count)
            return
        rowsView.positionViewAtIndex(index, ListView.Contain)
        rowsView.itemAtIndex(index)?.forceActiveFocus(Qt.TabFocusReason)
        rowsView.currentIndex = index
    }

    function rowKey(event: KeyEvent, index: int, row: BiggestRow) {
        const action = RowKeys.actionOf(event.key, event.modifiers, row.opens, AppState.storagePath.length > 0,
                                         row.url !== "")
        event.accepted = action !== ""
        if (action === "up" || action === "down") {
            list.focusRow(index + (action === "up" ? -1 : 1))
        } else if (action === "open") {
            row.clicked()
            list.focusRow(0)
        } else if (action === "back") {
            const left = list.node?.name ?? ""
            AppState.storageHover = ""
            AppState.storageBack()
            const children = (list.node?.children ?? []).map(child => child.name)
            list.focusRow(Math.max(0, children.indexOf(left)))
        } else if (action === "menu") {
            list.openMenu(row, Qt.point(row.width / 2, row.height / 2), true)
        }
    }

    function openMenu(row: BiggestRow, at: point, byKeyboard: bool) {
        contextMenu.place = row.url
        contextMenu.row = byKeyboard ? row : null
        contextMenu.popup(row, at)
        // From the keyboard the first item is lit, so Return takes it at once.
        if (byKeyboard)
            contextMenu.currentIndex = 0
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Column {
            Layout.fillWidth: true
            leftPadding: 20
            rightPadding: 20
            topPadding: 20
            bottomPadding: 10

            Text {
                text: "Biggest in"
                textFormat: Text.PlainText
                font: Fonts.system(12)
                color: Color.textSecondary
            }

            Text {
                objectName: "folderName"
                width: list.width - 40
                text: list.node?.name ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.system(16, Font.Bold)
                color: Color.textPrimary
            }
        }

        ListView {
            id: rowsView

            objectName: "biggestItems"
            FocusKeeper.list: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 2
            bottomMargin: 16
            boundsBehavior: Flickable.StopAtBounds
            // The model's base class has no type description for the linter
            // in this Qt; the type itself is registered and tested.
            // qmllint disable type
            model: StorageRowModel {
                id: rowModel

                node: list.node
            }
            // qmllint enable type

            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }

            delegate: FocusScope {
                id: entry

                required property int index
                required property string name
                required property string sizeText
                required property string colorName
                required property real fraction
                required property bool opens
                required property string url

                width: ListView.view.width
                height: row.implicitHeight

                BiggestRow {
                    id: row

                    objectName: "item" + entry.index
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    name: entry.name
                    sizeText: entry.sizeText
                    colorName: entry.colorName
                    fraction: entry.fraction
                    opens: entry.opens
                    url: entry.url
                    focus: true
                    // The current row alone is the list's Tab stop (and the
                    // focused one while a new folder moves the current row).
                    focusPolicy: entry.ListView.isCurrentItem || row.activeFocus ? Qt.TabFocus : Qt.NoFocus

                    Keys.onPressed: event => list.rowKey(event, entry.index, row)
                    // Return opens the focused row, not the window's default button.
                    Keys.onShortcutOverride: event => {
                        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                    }

                    onMenuRequested: at => list.openMenu(row, at, false)
                }
            }

            Column {
                objectName: "measuringPlaceholder"
                x: (rowsView.width - width) / 2
                y: 40
                visible: rowModel.count === 0 && AppState.isScanningStorage
                spacing: 8

                MiniSpinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 16
                }

                Text {
                    text: "Measuring your disk…"
                    textFormat: Text.PlainText
                    font: Fonts.system(12)
                    color: Color.textSecondary
                }
            }
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: freeText.implicitHeight + 28

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: 0.5
                color: Color.separator
            }

            Text {
                id: freeText

                objectName: "freeText"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                y: 12
                text: StorageChart.freeText(AppState.disk)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.system(12)
                color: Color.textSecondary
            }
        }
    }

    // One menu for every row: "Show in Finder" for the row it was opened on.
    AppMenu {
        id: contextMenu

        property string place
        // The row it was opened on from the keyboard, which has it back after.
        property Item row

        objectName: "contextMenu"

        onClosed: {
            contextMenu.row?.forceActiveFocus(Qt.TabFocusReason)
            contextMenu.row = null
        }

        AppMenuItem {
            objectName: "showInFinder"
            text: "Show in Finder"
            onTriggered: AppState.revealInFinder(contextMenu.place)
        }
    }
}
