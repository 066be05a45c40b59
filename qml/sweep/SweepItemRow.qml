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

    // Tab, Shift+Tab and the arrows on any of the row's keyboard stops; the
    // list moves the focus, as the next row may not be made yet.
    signal keyMoved(Item from, int key)

    // The row's keyboard stops in reading order: the box (when it takes
    // focus), the line, and the file manager's link while it shows.
    function stops() {
        const reveal = details.count > 0 ? (details.itemAt(0) as SweepItemDetails).revealLink : null
        const stops = []
        for (const stop of [box, line, reveal]) {
            if (stop !== null && stop.visible && stop.enabled && stop.activeFocusOnTab)
                stops.push(stop)
        }
        return stops
    }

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
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: row.name + ", " + row.sizeText
        Accessible.description: row.explanation
        Accessible.focusable: true
        // Qt 6.4 has no expanded state to give: the line reads as a toggle
        // button, pressed while the row is open.
        Accessible.checkable: true
        Accessible.checked: row.expanded
        Accessible.onPressAction: AppState.toggleSweepItemExpanded(row.itemId)

        Keys.onPressed: event => row.lineKey(event)
        // Return opens the focused row, not the window's default button.
        Keys.onShortcutOverride: event => {
            event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        }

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
            Keys.onPressed: event => row.moveKey(event, box)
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

    // Where the keyboard is: the accent ring just inside the line.
    Rectangle {
        objectName: "focusRing"
        x: line.x + 2
        y: line.y + 2
        width: line.width - 4
        height: line.height - 4
        visible: line.activeFocus
        radius: 8
        antialiasing: true
        color: "transparent"
        border.width: 2.5
        border.color: Color.accent
    }

    // Return or Space opens and closes the row, Right opens it, Left closes it.
    function lineKey(event) {
        const opens = event.key === Qt.Key_Right ? true : event.key === Qt.Key_Left ? false
                    : event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
                      ? !row.expanded : undefined
        if (opens === undefined) {
            moveKey(event, line)
            return
        }
        if (opens !== row.expanded)
            AppState.toggleSweepItemExpanded(row.itemId)
        event.accepted = true
    }

    function moveKey(event, from) {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
            return
        const moves = [Qt.Key_Tab, Qt.Key_Backtab, Qt.Key_Up, Qt.Key_Down]
        if (!moves.includes(event.key))
            return
        row.keyMoved(from, event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier) ? Qt.Key_Backtab
                                                                                              : event.key)
        event.accepted = true
    }

    // Made while the row is open or closing.
    Repeater {
        id: details

        model: row.expanded || row.openness > 0 ? 1 : 0

        SweepItemDetails {
            id: opened

            objectName: "details"
            // Slides down from under the line as it fades in.
            y: line.y + line.height - (1 - Math.min(1, row.openness)) * height
            width: row.width
            opacity: row.openness
            explanation: row.explanation
            location: row.location
            revealPath: row.revealPath
            onRevealKeyPressed: event => row.moveKey(event, opened.revealLink)
        }
    }
}
