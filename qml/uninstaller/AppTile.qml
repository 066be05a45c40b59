import QtQuick
import Tidwick

// One application of the uninstaller's grid: icon, name, size on disk and
// last use, on the accent wash while chosen and a faint fill while the
// pointer is over it. The whole padded tile is the click target.
// Hundreds of these are made as the grid fills and scrolls, so each is kept
// to the items it draws: lines placed by anchors rather than a positioner,
// one mouse area for hover and click.
Item {
    id: tile

    property string path
    property string name
    property string sizeText
    property string lastUsedText
    property bool isSelected: false
    readonly property bool isHovered: pointer.containsMouse
    // First match wins: chosen, hovered, neither.
    readonly property color fill: isSelected ? Color.accentWash : isHovered ? Color.hoverFill : "transparent"

    signal action

    implicitWidth: 112
    implicitHeight: lastUsedLine.y + lastUsedLine.height + 12

    Accessible.role: Accessible.Button
    Accessible.name: name + ", " + sizeText
    Accessible.focusable: true
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.onPressAction: tile.action()

    Rectangle {
        objectName: "tileFill"
        anchors.fill: parent
        visible: tile.isSelected || tile.isHovered
        radius: 12
        antialiasing: true
        color: tile.fill
    }

    // Only the keyboard gives a tile the focus: a click chooses it without.
    FocusRing {
        shown: tile.activeFocus
        controlRadius: 12
    }

    AppIconTile {
        id: icon

        objectName: "icon"
        // 6 points below it before the name.
        x: (tile.width - 54) / 2
        y: 14
        path: tile.path
        size: 54
    }

    Text {
        id: nameLine

        objectName: "name"
        x: 6
        y: icon.y + 54 + 6 + 3
        width: tile.width - 12
        horizontalAlignment: Text.AlignHCenter
        text: tile.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Fonts.system(12.5, Font.DemiBold)
        color: Color.textPrimary
    }

    Text {
        id: sizeLine

        objectName: "size"
        x: 6
        y: nameLine.y + nameLine.height + 3
        width: tile.width - 12
        horizontalAlignment: Text.AlignHCenter
        text: tile.sizeText
        textFormat: Text.PlainText
        font: Fonts.digits(11.5)
        color: Color.textSecondary
    }

    Text {
        id: lastUsedLine

        objectName: "lastUsed"
        x: 6
        y: sizeLine.y + sizeLine.height + 3
        width: tile.width - 12
        horizontalAlignment: Text.AlignHCenter
        text: tile.lastUsedText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fonts.system(11)
        color: Color.textTertiary
    }

    MouseArea {
        id: pointer

        objectName: "clickArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: tile.action()
    }
}
