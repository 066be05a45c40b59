import QtQuick
import QtQuick.Templates as T
import Tidwick

// A row of the menu-bar panel that reads like a menu item: its title, on
// the accent fill while the pointer is over it. The whole row is the click
// target. Tab reaches it; Space or Return chooses it as a click does.
T.Control {
    id: row

    property string title

    signal action

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    padding: 0
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.MenuItem
    Accessible.name: title
    Accessible.focusable: true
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
        radius: 6
        antialiasing: true
        visible: hover.hovered
        color: Color.accent
    }

    Text {
        id: label

        width: row.width
        leftPadding: 8
        rightPadding: 8
        topPadding: 5
        bottomPadding: 5
        text: row.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fonts.system(13)
        color: hover.hovered ? Color.onAccent : Color.textPrimary
    }

    FocusRing {
        target: row
        controlRadius: 6
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: row.action()
    }
}
