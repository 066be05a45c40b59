pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// The developer files: what build tools, simulators, archives, package
// managers and Docker leave behind, one card per section, with a sweep of
// every safe item up top and a sweep of the ticked ones in the footer. Both
// keep working state in AppState, so leaving the screen cancels nothing.
Item {
    id: view

    readonly property string title: "Developer"

    implicitWidth: 680
    implicitHeight: 640

    Component.onCompleted: AppState.showDeveloperFiles()

    // Where a toolbar's primary action would sit.
    Item {
        id: toolbar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 38

        PushButton {
            id: sweepAll

            objectName: "sweepAllButton"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            prominent: true
            text: AppState.devSweepAllLabel
            enabled: AppState.canSweepAllSafeDevItems
            onClicked: AppState.sweepAllSafeDevItems()

            contentItem: Row {
                spacing: 5

                SweepGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 15
                    width: 15
                    height: 15
                    lineWidth: 2
                    color: Color.onAccent
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: sweepAll.text
                    textFormat: Text.PlainText
                    font: Fonts.digits(12, Font.Medium)
                    color: Color.onAccent
                }
            }
        }
    }

    Flickable {
        id: scroller

        objectName: "devScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: toolbar.bottom
        anchors.bottom: footer.top
        contentWidth: width
        contentHeight: pageColumn.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        Column {
            id: pageColumn

            x: 24
            width: scroller.width - 48
            topPadding: 12
            bottomPadding: 20
            spacing: 14

            Column {
                objectName: "looking"
                width: parent.width
                visible: AppState.devListState === "looking"
                topPadding: 80
                spacing: 8

                ActivitySpinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 16
                    label: lookingText.text
                }

                Text {
                    id: lookingText

                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Looking for developer files…"
                    textFormat: Text.PlainText
                    font: Fonts.system(13)
                    color: Color.textSecondary
                }
            }

            Text {
                objectName: "nothingFound"
                width: parent.width
                visible: AppState.devListState === "empty"
                topPadding: 80
                horizontalAlignment: Text.AlignHCenter
                text: "No developer files to clear."
                textFormat: Text.PlainText
                font: Fonts.system(13)
                color: Color.textSecondary
            }

            RowLayout {
                objectName: "summary"
                x: 2
                width: parent.width - 4
                visible: AppState.devListState === "sections"
                spacing: 12

                Text {
                    objectName: "total"
                    Layout.alignment: Qt.AlignBaseline
                    text: AppState.devTotalText
                    textFormat: Text.PlainText
                    font: {
                        const face = Fonts.digits(30, Font.Bold)
                        face.letterSpacing = -0.6
                        return face
                    }
                    color: Color.textPrimary
                }

                Text {
                    objectName: "summaryText"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBaseline
                    text: AppState.devSummaryText
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Fonts.system(13)
                    color: Color.textSecondary
                }

                ActivitySpinner {
                    objectName: "summarySpinner"
                    Layout.alignment: Qt.AlignVCenter
                    visible: AppState.isScanningDeveloper
                    size: 10
                    label: "Looking for developer files"
                }
            }

            Repeater {
                model: AppState.devSectionCards

                DevSectionCard {
                    required property var modelData

                    objectName: "devSectionCard"
                    width: pageColumn.width
                    section: modelData
                    visibleTop: scroller.contentY - y
                    visibleBottom: visibleTop + scroller.height
                }
            }
        }
    }

    SelectionFooter {
        id: footer

        objectName: "footer"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        size: AppState.devSelectedSizeText
        count: AppState.devSelectedCountText
        note: AppState.devFooterNote
        showsDivider: true

        // A sweep may wait minutes on a tool's own clean-up command.
        ActivitySpinner {
            objectName: "sweepSpinner"
            anchors.verticalCenter: parent.verticalCenter
            visible: AppState.isSweeping
            size: 16
            label: "Sweeping"
        }

        PushButton {
            id: removeButton

            objectName: "sweepSelectedButton"
            large: true
            text: AppState.devRemoveLabel
            enabled: AppState.canSweepSelectedDevItems
            onClicked: AppState.sweepSelectedDevItems()

            contentItem: Row {
                spacing: 6

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "trash"
                    size: 15
                    weight: Font.DemiBold
                    color: removeButton.enabled ? Color.textPrimary : Color.textTertiary
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: removeButton.text
                    textFormat: Text.PlainText
                    font: Fonts.system(13, Font.DemiBold)
                    color: removeButton.enabled ? Color.textPrimary : Color.textTertiary
                }
            }
        }
    }
}
