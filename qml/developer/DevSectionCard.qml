pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// One developer section: a header with its symbol, name, subtitle and size,
// then a row per item. Rows are made only where the scroll area shows them
// (`visibleTop` to `visibleBottom`, in this card's coordinates), so a
// section of hundreds of build folders costs a screenful.
Card {
    id: card

    // A card of AppState.devSectionCards: id, name, icon, subtitle, sizeText, rows.
    property var section: ({})
    property real visibleTop: 0
    property real visibleBottom: height

    readonly property var rows: section.rows ?? []
    readonly property real rowHeight: Math.ceil(0.5 + 8 + nameMetrics.height + 1 + locationMetrics.height + 8)
    // Rows made beyond the visible part, so a short scroll finds them ready.
    readonly property real overscan: 240

    // Up or Down on a row's tick (`from`); the view moves the keyboard.
    signal stepped(Item from, bool down)

    radius: 12
    // A tall card would be clipped through one texture its full height; its
    // content never reaches the corners, so the plain clip is enough.
    roundedClip: false

    Accessible.role: Accessible.Grouping
    Accessible.name: section.name ?? ""

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12

            IconTile {
                icon: card.section.icon ?? ""
                tint: Color.accent
                background: Color.accentWash
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 1

                Text {
                    objectName: "name"
                    Layout.fillWidth: true
                    text: card.section.name ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.system(13, Font.DemiBold)
                    color: Color.textPrimary
                }

                Text {
                    objectName: "subtitle"
                    Layout.fillWidth: true
                    text: card.section.subtitle ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.system(12)
                    color: Color.textSecondary
                }
            }

            Text {
                objectName: "sectionSize"
                text: card.section.sizeText ?? ""
                textFormat: Text.PlainText
                font: Fonts.digits(13, Font.DemiBold)
                color: Color.textPrimary
            }
        }

        Item {
            id: rowArea

            // The window of rows made: as many as the scroll area shows
            // (with the overscan), none while the card is out of reach,
            // starting at the first row in reach. Scrolling moves the window
            // and hands its rows other items; the rows themselves stay.
            readonly property real reachTop: card.visibleTop - card.overscan - y
            readonly property real reachBottom: card.visibleBottom + card.overscan - y
            readonly property bool inReach: reachBottom > 0 && reachTop < height
            readonly property int windowCount: inReach ? Math.min(card.rows.length, Math.ceil((reachBottom - reachTop) / card.rowHeight) + 1) : 0
            readonly property int firstIndex: Math.max(0, Math.min(card.rows.length - windowCount, Math.floor(reachTop / card.rowHeight)))

            Layout.fillWidth: true
            implicitHeight: card.rows.length * card.rowHeight

            Repeater {
                model: rowArea.windowCount

                DevItemRow {
                    id: itemRow

                    required property int index
                    readonly property int itemIndex: rowArea.firstIndex + index

                    objectName: "devRow"
                    y: itemIndex * card.rowHeight
                    width: rowArea.width
                    height: card.rowHeight
                    item: card.rows[itemIndex] ?? ({})
                    checked: AppState.devSelection.indexOf(item.id) >= 0
                    onToggled: AppState.toggleDevItem(item.id)
                    onMenuRequested: (x, y) => card.openMenu(item, itemRow, x, y)
                    onStepped: (from, down) => card.stepped(from, down)
                }
            }
        }
    }

    FontMetrics {
        id: nameMetrics

        font: Fonts.system(13)
    }

    FontMetrics {
        id: locationMetrics

        font: Fonts.monospaced(10.5)
    }

    // An item without a place to show has nothing to offer: no menu opens.
    function openMenu(item: var, row: DevItemRow, x: real, y: real) {
        if (!item.revealPath)
            return
        menu.revealPath = item.revealPath
        // The keyboard goes back where it was once the menu closes.
        menu.origin = row.check.activeFocus ? row.check : null
        const at = row.mapToItem(card, x, y)
        menu.popup(card, at.x, at.y)
        // From the keyboard the first item is lit, so Return takes it at once.
        if (menu.origin)
            menu.currentIndex = 0
    }

    AppMenu {
        id: menu

        property string revealPath
        property Item origin

        objectName: "rowMenu"
        onClosed: {
            if (origin && origin.visible)
                origin.forceActiveFocus(Qt.TabFocusReason)
            origin = null
        }

        Action {
            text: "Show in Finder"
            onTriggered: AppState.revealInFinder(menu.revealPath)
        }
    }
}
