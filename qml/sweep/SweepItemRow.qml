pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// One finding in its group's card: check box, name, safety badge, size and
// a chevron. A click anywhere else on the line opens what the item is and
// where it lives, with a way to show it in the file manager. The tick and
// the opening live in AppState by the item's id, so they outlast the row.
// The line is placed by anchors and the details are made only while the
// row is open, so that a screenful of rows is quick to make.
SweepCardBand {
    id: row

    property string itemId
    property string name
    property int safety
    property string sizeText
    property string location
    property string explanation
    property string revealPath
    property bool checked
    property bool expanded
    // How far the details are open, carried by the spring (past 1 while it
    // overshoots).
    property real openness: expanded ? 1 : 0
    readonly property bool isHovered: lineArea.containsMouse

    readonly property real detailsHeight: details.count > 0 ? details.itemAt(0).implicitHeight : 0

    implicitHeight: hairline.height + line.height + detailsHeight * Math.max(0, openness)

    Behavior on openness {
        NumberAnimation {
            duration: Motion.expandDuration
            easing: Motion.expandEasing
        }
    }

    Rectangle {
        id: hairline

        width: parent.width
        height: 0.5
        color: Color.separator
    }

    Item {
        id: line

        objectName: "mainLine"
        y: hairline.height
        width: parent.width
        height: Math.max(42, nameText.implicitHeight)

        SweepCardShape {
            anchors.fill: parent
            visible: row.isHovered
            radius: row.radius
            roundsBottom: row.isBottom && row.openness <= 0
            color: Color.hoverFill
        }

        MouseArea {
            id: lineArea

            anchors.fill: parent
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: row.name
            Accessible.onPressAction: AppState.toggleSweepItemExpanded(row.itemId)
            onClicked: AppState.toggleSweepItemExpanded(row.itemId)
        }

        // Left to right: the box, a 16-point space that puts the name under
        // the group's name (past the head's symbol), the name; from the
        // right: the chevron, the size in a 70-point frame, the badge, 12
        // points apart, with at least 8 more before the name.
        CheckBox {
            id: box

            objectName: "itemCheck"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            checkState: row.checked ? CheckState.on : CheckState.off
            Accessible.name: row.name
            onAction: AppState.toggleSweepItem(row.itemId)
        }

        Text {
            id: nameText

            objectName: "itemName"
            anchors.left: box.right
            anchors.leftMargin: 12 + 16 + 12
            anchors.right: badge.left
            anchors.rightMargin: 12 + 20
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(13)
            color: Color.textPrimary
        }

        SafetyBadge {
            id: badge

            // Whole points, as a row layout gives it.
            width: Math.ceil(implicitWidth)
            anchors.right: size.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            safety: row.safety
        }

        Text {
            id: size

            objectName: "itemSize"
            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 70
            horizontalAlignment: Text.AlignRight
            text: row.sizeText
            textFormat: Text.PlainText
            font: Fonts.digits(13)
            color: Color.textSecondary
        }

        Symbol {
            id: chevron

            objectName: "chevron"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            name: "chevron.right"
            pointSize: 10
            weight: Font.Bold
            color: Color.textTertiary
            rotation: 90 * row.openness
        }
    }

    // Made while the row is open or closing.
    Repeater {
        id: details

        model: row.expanded || row.openness > 0 ? 1 : 0

        SweepItemDetails {
            objectName: "details"
            // Slides down from under the line as it fades in.
            y: line.y + line.height - (1 - Math.min(1, row.openness)) * height
            width: row.width
            opacity: row.openness
            explanation: row.explanation
            location: row.location
            revealPath: row.revealPath
        }
    }
}
