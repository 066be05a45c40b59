pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The sidebar: the name at the top, the "Clean" and "Manage" sections in a
// scrolling column, and at the bottom the disk line and the Settings row.
// A row selects its page; the shown page's row is highlighted. By keyboard
// the sidebar is one Tab stop, the shown page's row: Up and Down move between
// the rows, Space or Return shows the row's page, Tab leaves the sidebar.
Rectangle {
    id: sidebar

    // The sections and their rows, in order.
    readonly property var sections: [
        {
            title: "Clean",
            rows: [
                { item: SidebarItem.Overview, title: "Overview", symbol: "gauge.with.dots.needle.67percent" },
                { item: SidebarItem.Sweep, title: "Sweep", symbol: "tidwick" },
                { item: SidebarItem.Developer, title: "Developer", symbol: "chevron.left.forwardslash.chevron.right" }
            ]
        },
        {
            title: "Manage",
            rows: [
                { item: SidebarItem.Uninstaller, title: "Uninstaller", symbol: "minus.square" },
                { item: SidebarItem.Storage, title: "Storage Map", symbol: "chart.pie" },
                { item: SidebarItem.Large, title: "Large Files", symbol: "doc.text" }
            ]
        }
    ]

    // The items top to bottom.
    readonly property var order: sections.reduce((items, section) => items.concat(
                                                     section.rows.map(row => row.item)), [])
                                 .concat([SidebarItem.Settings])

    implicitWidth: 216
    color: Color.panelBackground

    Accessible.role: Accessible.List
    Accessible.name: "Sidebar"

    function rowOf(item: int): Item {
        const name = "row" + item
        const search = parent => {
            for (let i = 0; i < parent.children.length; ++i) {
                const child = parent.children[i]
                if (child.objectName === name)
                    return child
                const found = search(child)
                if (found)
                    return found
            }
            return null
        }
        return search(sidebar)
    }

    // Hands the keyboard to the row `step` places from `item`'s.
    function moveFocus(item: int, step: int) {
        const index = order.indexOf(item) + step
        const next = index >= 0 && index < order.length ? rowOf(order[index]) : null
        if (!next)
            return
        next.forceActiveFocus(Qt.TabFocusReason)
        if (next !== settingsRow)
            revealRow(next)
    }

    function revealRow(row: Item) {
        const top = row.mapToItem(sectionColumn, 0, 0).y
        if (top < scroller.contentY)
            scroller.contentY = top
        else if (top + row.height > scroller.contentY + scroller.height)
            scroller.contentY = top + row.height - scroller.height
    }

    function holdsKeyboard(): bool {
        for (let at = sidebar.Window.activeFocusItem; at !== null; at = at.parent) {
            if (at === sidebar)
                return true
        }
        return false
    }

    // The keyboard follows the page shown: a shortcut or a menu command that
    // changes the page takes it along to the page's row.
    Connections {
        target: AppState

        function onSelectionChanged() {
            const row = sidebar.rowOf(AppState.selection)
            if (row && !row.activeFocus && sidebar.holdsKeyboard())
                row.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    // Tab and Shift+Tab go on past the first or last row, whichever row has
    // the keyboard.
    function leave(forward: bool) {
        const next = (forward ? settingsRow.nextItemInFocusChain(true)
                              : rowOf(order[0]).nextItemInFocusChain(false)) as Item
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    Row {
        id: header

        x: 18
        width: parent.width - 36
        topPadding: 6
        bottomPadding: 6
        spacing: 8

        AppLogo {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            size: 22
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Tidwick"
            textFormat: Text.PlainText
            font: Fonts.system(13.5, Font.Bold)
            color: Color.textPrimary
        }
    }

    Flickable {
        id: scroller

        anchors.top: header.bottom
        anchors.bottom: footer.top
        width: parent.width
        contentHeight: sectionColumn.implicitHeight
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            policy: scroller.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        Column {
            id: sectionColumn

            x: 10
            width: scroller.width - 20
            spacing: 2

            Repeater {
                model: sidebar.sections

                Column {
                    id: section

                    required property var modelData

                    width: parent ? parent.width : 0
                    spacing: 2

                    Text {
                        leftPadding: 10
                        rightPadding: 10
                        topPadding: 12
                        bottomPadding: 4
                        text: section.modelData.title
                        textFormat: Text.PlainText
                        font: Fonts.system(11, Font.DemiBold)
                        color: Color.textTertiary
                    }

                    Repeater {
                        model: section.modelData.rows

                        SidebarRow {
                            id: entry

                            required property var modelData

                            objectName: "row" + modelData.item
                            width: parent ? parent.width : 0
                            title: modelData.title
                            symbol: modelData.symbol
                            isOn: AppState.selection === modelData.item
                            onAction: AppState.selection = modelData.item
                            Keys.onUpPressed: sidebar.moveFocus(entry.modelData.item, -1)
                            Keys.onDownPressed: sidebar.moveFocus(entry.modelData.item, 1)
                            Keys.onTabPressed: sidebar.leave(true)
                            Keys.onBacktabPressed: sidebar.leave(false)
                        }
                    }
                }
            }
        }
    }

    Column {
        id: footer

        anchors.bottom: parent.bottom
        x: 10
        width: parent.width - 20
        bottomPadding: 10
        spacing: 4

        Column {
            objectName: "diskLine"
            width: parent.width
            padding: 10
            spacing: 6

            Item {
                width: parent.width - 20
                implicitHeight: Math.max(volumeLabel.implicitHeight, freeLabel.implicitHeight)

                Text {
                    id: volumeLabel

                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - freeLabel.implicitWidth - 6)
                    text: "Macintosh HD"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.system(11.5)
                    color: Color.textSecondary
                }

                Text {
                    id: freeLabel

                    objectName: "freeText"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: Format.diskFreeSpace(AppState.disk) + " free"
                    textFormat: Text.PlainText
                    font: Fonts.system(11.5, Font.DemiBold)
                    color: Color.textPrimary
                }
            }

            ProgressTrack {
                objectName: "diskTrack"
                width: parent.width - 20
                height: 5
                tint: Color.chartAccent
                fraction: Format.diskUsedShare(AppState.disk)
            }
        }

        SidebarRow {
            id: settingsRow

            objectName: "row" + SidebarItem.Settings
            width: parent.width
            title: "Settings"
            symbol: "slider.horizontal.3"
            isOn: AppState.selection === SidebarItem.Settings
            onAction: AppState.selection = SidebarItem.Settings
            Keys.onUpPressed: sidebar.moveFocus(SidebarItem.Settings, -1)
            Keys.onTabPressed: sidebar.leave(true)
            Keys.onBacktabPressed: sidebar.leave(false)
        }
    }
}
