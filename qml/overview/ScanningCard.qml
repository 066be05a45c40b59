pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tidwick

// A scan under way: the sweeping scene, the running total, the progress
// over the five categories, the path being looked at, one row per category
// and "Stop" (also Escape).
Card {
    id: card

    objectName: "scanningCard"
    radius: 14

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 28
        anchors.bottomMargin: 28
        spacing: 40

        SweepingAnimation {
            objectName: "sweepingAnimation"
            Layout.preferredWidth: 280
            Layout.preferredHeight: 220
            Layout.alignment: Qt.AlignVCenter
            period: 2.5
            crumbs: [
                { x: -120, y: -50, r: 6 },
                { x: -150, y: 6, r: 4 },
                { x: -96, y: 30, r: 5 },
                { x: -170, y: -24, r: 3.5 },
                { x: -130, y: 48, r: 4 },
                { x: -84, y: -64, r: 3 },
                { x: -160, y: 36, r: 5 },
                { x: -110, y: -10, r: 3 }
            ]
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4

            Text {
                Layout.fillWidth: true
                text: "Sweeping through your Mac…"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.system(14)
                color: Color.textSecondary
            }

            NumericText {
                objectName: "runningTotal"
                text: AppState.totalFoundText
                font: Fonts.digits(48, Font.Bold, -1.4)
            }

            Text {
                Layout.fillWidth: true
                text: "found so far. Nothing has been touched."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.system(13)
                color: Color.textSecondary
            }

            ProgressTrack {
                objectName: "progress"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.bottomMargin: 6
                implicitHeight: 4
                tint: Color.accent
                fraction: AppState.scanProgress

                Behavior on fraction {
                    NumberAnimation { duration: Motion.smoothDuration; easing: Motion.smoothEasing }
                }
            }

            Text {
                objectName: "location"
                Layout.fillWidth: true
                text: AppState.scanLocation
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Fonts.smallMonospaced
                color: Color.textTertiary
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 16
                spacing: 7

                Repeater {
                    model: AppState.scanRows.length

                    ScanCategoryRow {
                        required property int index

                        objectName: "categoryRow" + index
                        Layout.fillWidth: true
                        facts: AppState.scanRows[index]
                    }
                }
            }

            PushButton {
                id: stop

                objectName: "stopButton"
                Layout.topMargin: 16
                text: "Stop"
                onClicked: AppState.stopScan()
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: card.enabled && card.visible
        onActivated: stop.clicked()
    }
}
