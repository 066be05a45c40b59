import QtQuick
import Tidwick

// One application of the uninstaller's grid: icon, name, size on disk and
// last use, on the accent wash while chosen and a faint fill while the
// pointer is over it. The whole padded tile is the click target.
Item {
    id: tile

    property string path
    property string name
    property string sizeText
    property string lastUsedText
    property bool isSelected: false
    readonly property bool isHovered: hover.hovered
    // First match wins: chosen, hovered, neither.
    readonly property color fill: isSelected ? Color.accentWash : isHovered ? Color.hoverFill : "transparent"

    signal action

    implicitWidth: 112
    implicitHeight: 14 + content.implicitHeight + 12

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: tile.action()

    Rectangle {
        objectName: "tileFill"
        anchors.fill: parent
        radius: 12
        antialiasing: true
        color: tile.fill
    }

    Column {
        id: content

        x: 6
        y: 14
        width: tile.width - 12
        spacing: 3

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 54
            height: 54 + 6

            AppIconTile {
                objectName: "icon"
                path: tile.path
                size: 54
            }
        }

        Text {
            objectName: "name"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Fonts.system(12.5, Font.DemiBold)
            color: Color.textPrimary
        }

        Text {
            objectName: "size"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.sizeText
            textFormat: Text.PlainText
            font: Fonts.digits(11.5)
            color: Color.textSecondary
        }

        Text {
            objectName: "lastUsed"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.lastUsedText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(11)
            color: Color.textTertiary
        }
    }

    HoverHandler {
        id: hover
    }

    MouseArea {
        objectName: "clickArea"
        anchors.fill: parent
        onClicked: tile.action()
    }
}
