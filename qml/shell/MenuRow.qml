import QtQuick
import Tidwick

// A row of the menu-bar panel that reads like a menu item: its title, on
// the accent fill while the pointer is over it. The whole row is the click
// target.
Item {
    id: row

    property string title

    signal action

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Accessible.role: Accessible.MenuItem
    Accessible.name: title
    Accessible.onPressAction: row.action()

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

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: row.action()
    }
}
