pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tidwick
import "DiskBar.js" as DiskBar

// How the start-up volume's space is used: name, used of capacity and free
// space; a bar cut into slices; a legend; and, when a measurement had to
// leave private folders out, a note with a way to allow access.
Card {
    id: card

    readonly property var slices: AppState.diskSlices

    objectName: "diskUsageCard"
    radius: 14

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 18
        anchors.bottomMargin: 18
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Text {
                objectName: "volumeName"
                Layout.alignment: Qt.AlignBaseline
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                text: AppState.disk.volumeName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.system(15, Font.DemiBold)
                color: Color.textPrimary
            }

            Text {
                objectName: "usedText"
                Layout.alignment: Qt.AlignBaseline
                text: AppState.diskUsedText
                textFormat: Text.PlainText
                font: Fonts.system(13)
                color: Color.textSecondary
            }

            Item {
                Layout.fillWidth: true
            }

            Text {
                objectName: "freeText"
                Layout.alignment: Qt.AlignBaseline
                text: AppState.diskFreeText
                textFormat: Text.PlainText
                font: Fonts.digits(13, Font.DemiBold)
                color: Color.textPrimary
            }
        }

        Item {
            id: bar

            objectName: "bar"
            Layout.fillWidth: true
            implicitHeight: 14

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                antialiasing: true
                color: Color.progressTrack
            }

            Row {
                height: bar.height
                spacing: 2

                Repeater {
                    model: card.slices.length

                    SliceFill {
                        required property int index
                        readonly property var slice: card.slices[index] ?? ({})
                        // New figures move the segment in the screens'
                        // spring; a new bar width moves it at once.
                        property real share: DiskBar.sliceShare(slice.bytes ?? 0, AppState.disk.totalBytes)

                        objectName: "segment" + index
                        height: bar.height
                        width: DiskBar.sliceWidth(bar.width, card.slices.length, share)
                        kind: slice.kind ?? ""
                        colorName: slice.colorName ?? ""

                        Behavior on share {
                            NumberAnimation { duration: Motion.smoothDuration; easing: Motion.smoothEasing }
                        }
                    }
                }
            }

            // The bar is a capsule: its corners are covered with the card's colour.
            Repeater {
                model: 4

                CornerCap {
                    id: cap

                    required property int index

                    corner: index
                    width: bar.height / 2
                    height: bar.height / 2
                    x: cap.index === 1 || cap.index === 2 ? bar.width - cap.width : 0
                    y: cap.index >= 2 ? bar.height - cap.height : 0
                    color: Color.cardBackground
                }
            }
        }

        FlowLayout {
            objectName: "legend"
            Layout.fillWidth: true
            spacing: 20
            lineSpacing: 6

            Repeater {
                visible: false  // its entries, not itself, are laid out
                model: card.slices.length

                DiskLegendEntry {
                    required property int index
                    readonly property var slice: card.slices[index] ?? ({})

                    objectName: "legend" + index
                    label: slice.label ?? ""
                    sizeText: slice.sizeText ?? ""
                    kind: slice.kind ?? ""
                    colorName: slice.colorName ?? ""
                }
            }

            DiskLegendEntry {
                objectName: "legendFree"
                label: "Free"
                sizeText: AppState.diskFreeSizeText
                kind: "free"
            }
        }

        RowLayout {
            objectName: "accessNote"
            Layout.fillWidth: true
            visible: AppState.showsDiskAccessNote
            spacing: 6

            Symbol {
                Layout.preferredWidth: 13
                Layout.preferredHeight: 13
                Layout.alignment: Qt.AlignVCenter
                name: "lock"
                pointSize: 11.5
                color: Color.textTertiary
            }

            Text {
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                text: "Photos and Documents are counted in Other until Tidwick has Full Disk Access."
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.system(11.5)
                color: Color.textTertiary
            }

            LinkButton {
                objectName: "allowAccess"
                Layout.alignment: Qt.AlignVCenter
                text: "Allow…"
                pointSize: 11.5
                onClicked: AppState.openFullDiskAccessSettings()
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }
}
