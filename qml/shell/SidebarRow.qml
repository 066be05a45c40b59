import QtQuick
import QtQuick.Templates as T
import Tidwick

// One sidebar entry: the item's symbol and title on the selection fill when
// it is the shown page, on the hover fill while the pointer is over it. The
// whole row is the click target; Space or Return chooses it as a click does.
// Tab reaches the shown page's row only (and the row holding the keyboard,
// which keeps its place while the page changes): the sidebar moves between
// its rows with the arrow keys.
T.Control {
    id: row

    property string title
    property string symbol
    property bool isOn: false

    signal action

    implicitWidth: label.implicitWidth + 20
    implicitHeight: Math.max(28, label.implicitHeight)
    padding: 0
    focusPolicy: isOn || activeFocus ? Qt.TabFocus : Qt.NoFocus

    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.focusable: true
    Accessible.selectable: true
    Accessible.selected: isOn
    Accessible.onPressAction: row.action()

    Keys.onSpacePressed: event => {
        if (!event.isAutoRepeat)
            row.action()
    }
    Keys.onReturnPressed: row.action()
    Keys.onEnterPressed: row.action()
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    Rectangle {
        anchors.fill: parent
        radius: 7
        antialiasing: true
        color: row.isOn ? Color.selectionFill : hover.hovered ? Color.hoverFill : "transparent"
    }

    Row {
        id: label

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: row.symbol
            size: 16
            color: row.isOn ? Color.accent : Color.textSecondary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width - 20 - 16 - label.spacing - 4)
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(13, row.isOn ? Font.DemiBold : Font.Normal)
            color: Color.textPrimary
        }
    }

    FocusRing {
        target: row
        controlRadius: 7
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: row.action()
    }
}
