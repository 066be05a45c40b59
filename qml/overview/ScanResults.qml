import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// After a scan: how much is safe to sweep now and how much more is worth a
// look, the way on, and a card per category. Scrolls within the height the
// overview leaves it; the control the keyboard reaches scrolls into view.
Flickable {
    id: results

    readonly property Item focusedItem: Window.activeFocusItem
    readonly property bool overflows: contentHeight > height

    // Scrolls just far enough to show `item` whole, if it lies in the card.
    function reveal(item: Item) {
        let inside = item
        while (inside && inside !== content)
            inside = inside.parent
        if (!inside)
            return
        const top = item.mapToItem(content, 0, 0).y - 8
        const bottom = top + item.height + 16
        if (top < contentY)
            contentY = Math.max(0, top)
        else if (bottom > contentY + height)
            contentY = Math.max(0, Math.min(contentHeight - height, bottom - height))
    }

    objectName: "scanResults"
    implicitHeight: content.implicitHeight
    contentWidth: width
    contentHeight: content.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // At the smallest window the last cards run below the fold: say so. The
    // bar stands in the overview's margin, so the cards keep the disk card's
    // width above them.
    ScrollBar.vertical: ScrollBar {
        objectName: "resultsScrollBar"
        parent: results.parent
        anchors.left: results.right
        anchors.leftMargin: 6
        anchors.top: results.top
        anchors.bottom: results.bottom
        policy: results.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    onFocusedItemChanged: {
        if (focusedItem)
            reveal(focusedItem)
    }

    ColumnLayout {
        id: content

        width: results.width
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 2
            Layout.rightMargin: 2
            Layout.topMargin: 4
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                spacing: 4

                Text {
                    objectName: "resultsTitle"
                    Layout.fillWidth: true
                    text: AppState.resultsTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.tracked(22, Font.Bold, -0.4)
                    color: Color.textPrimary
                }

                Text {
                    objectName: "resultsSubtitle"
                    Layout.fillWidth: true
                    text: AppState.resultsSubtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.system(13)
                    color: Color.textSecondary
                }
            }

            PushButton {
                objectName: "scanAgain"
                Layout.alignment: Qt.AlignBottom
                text: "Scan Again"
                large: true
                onClicked: AppState.startScan(true)
            }

            PushButton {
                objectName: "reviewAndSweep"
                Layout.alignment: Qt.AlignBottom
                text: "Review & Sweep"
                prominent: true
                large: true
                isDefault: true
                onClicked: AppState.openSweepReview()
            }
        }

        // Two rows of three equal cells; the cards of a row are equally high.
        Column {
            id: grid

            readonly property real cellWidth: Math.max(10, (content.width - 2 * spacing) / 3)

            Layout.fillWidth: true
            spacing: 12

            Row {
                spacing: grid.spacing
                height: Math.max(crumbs.implicitHeight, developer.implicitHeight, leftovers.implicitHeight)

                CategoryCard {
                    id: crumbs

                    objectName: "categoryCard0"
                    category: 0
                    width: grid.cellWidth
                    height: parent.height
                }

                CategoryCard {
                    id: developer

                    objectName: "categoryCard1"
                    category: 1
                    width: grid.cellWidth
                    height: parent.height
                }

                CategoryCard {
                    id: leftovers

                    objectName: "categoryCard2"
                    category: 2
                    width: grid.cellWidth
                    height: parent.height
                }
            }

            Row {
                spacing: grid.spacing
                height: Math.max(largeFiles.implicitHeight, backups.implicitHeight, leftAlone.implicitHeight)

                CategoryCard {
                    id: largeFiles

                    objectName: "categoryCard3"
                    category: 3
                    width: grid.cellWidth
                    height: parent.height
                }

                CategoryCard {
                    id: backups

                    objectName: "categoryCard4"
                    category: 4
                    width: grid.cellWidth
                    height: parent.height
                }

                LeftAloneCard {
                    id: leftAlone

                    width: grid.cellWidth
                    height: parent.height
                }
            }
        }
    }
}
