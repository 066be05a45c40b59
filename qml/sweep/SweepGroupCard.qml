import QtQuick
import Tidwick

// The head of a sweep group's card: a check box for the whole group, the
// group's symbol, name, item count and size on the header tint. The card's
// rows follow it in the list, each drawing its own band of the card.
SweepCardBand {
    id: card

    // A SweepReviewModel group, and its texts as the model gives them.
    property int group
    property string name
    property string icon
    property string countText
    property string sizeText
    property int checkState: CheckState.off

    // Tab, Shift+Tab and the arrows on the group's box; the list moves the focus.
    signal keyMoved(Item from, int key)

    // The head's keyboard stops: its box, once the box takes focus.
    function stops() {
        return box.activeFocusOnTab && box.enabled ? [box] : []
    }

    implicitHeight: 44
    isTop: true
    tint: Color.hoverFill

    // Box, symbol, name and count 12 points apart from the left; the size
    // at the right end.
    CheckBox {
        id: box

        objectName: "groupCheck"
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        checkState: card.checkState
        Accessible.name: card.name
        onAction: AppState.toggleSweepGroup(card.group)
        Keys.onPressed: event => {
            const moves = [Qt.Key_Tab, Qt.Key_Backtab, Qt.Key_Up, Qt.Key_Down]
            if (!moves.includes(event.key) || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier)))
                return
            card.keyMoved(box, event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier) ? Qt.Key_Backtab
                                                                                               : event.key)
            event.accepted = true
        }
    }

    Icon {
        id: symbol

        anchors.left: box.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: card.icon
        size: 16
        color: Color.accent
    }

    Text {
        id: groupName

        objectName: "groupName"
        // Whole points, as a row layout gives its texts.
        width: Math.ceil(implicitWidth)
        anchors.left: symbol.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: card.name
        textFormat: Text.PlainText
        font: Fonts.system(13, Font.DemiBold)
        color: Color.textPrimary
    }

    Text {
        objectName: "itemCount"
        anchors.left: groupName.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        // Where a row layout puts it, half a point off the pixel grid.
        anchors.alignWhenCentered: false
        text: card.countText
        textFormat: Text.PlainText
        font: Fonts.system(12)
        color: Color.textTertiary
    }

    Text {
        objectName: "groupSize"
        width: Math.ceil(implicitWidth)
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: card.sizeText
        textFormat: Text.PlainText
        font: Fonts.digits(13, Font.DemiBold)
        color: Color.textPrimary
    }
}
