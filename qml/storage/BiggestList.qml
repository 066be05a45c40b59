pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// The right-hand column: every child of the folder in view, in the tree's
// order, with the volume's free space below. While the first measurement
// has nothing to list, a labelled spinner says so.
Rectangle {
    id: list

    // The folder in view (a StorageNode).
    property var node

    implicitWidth: 300
    color: Color.panelBackground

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

            delegate: Item {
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

                    onMenuRequested: at => {
                        contextMenu.place = row.url
                        contextMenu.popup(row, at)
                    }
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

        objectName: "contextMenu"

        AppMenuItem {
            objectName: "showInFinder"
            text: "Show in Finder"
            onTriggered: AppState.revealInFinder(contextMenu.place)
        }
    }
}
