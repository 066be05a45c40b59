import QtQuick
import QtQuick.Layouts
import Tidwick

// One developer item: its tick, name over location, last use, size and
// safety in fixed columns, so that the rows of every card line up. A hairline
// above it parts it from the header or the row before. By keyboard the tick
// is the row's stop: Space or Return ticks, Up and Down move to the row above
// or below (across cards), the Menu key or Shift+F10 opens the row's menu.
Item {
    id: row

    // A row of AppState.devSectionCards: id, name, location, lastUsed,
    // sizeText, safety, revealPath.
    property var item: ({})
    property bool checked: false

    signal toggled
    // The context menu's place, in this row's coordinates.
    signal menuRequested(real x, real y)
    // Up or Down on the tick: the list moves the keyboard.
    signal stepped(Item from, bool down)

    // The row's keyboard stop.
    readonly property alias check: check

    implicitHeight: 0.5 + layout.implicitHeight + 16

    Accessible.role: Accessible.Row
    Accessible.name: (item.name ?? "") + ", " + (item.sizeText ?? "")

    Rectangle {
        objectName: "hairline"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 0.5
        color: Color.separator
    }

    RowLayout {
        id: layout

        anchors.fill: parent
        anchors.topMargin: 0.5 + 8
        anchors.bottomMargin: 8
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        CheckBox {
            id: check

            objectName: "check"
            checkState: row.checked ? CheckState.on : CheckState.off
            Accessible.name: row.item.name ?? ""
            Accessible.description: [row.item.sizeText ?? "", Design.safetyLabel(row.item.safety ?? 0),
                                     row.item.location ?? ""]
                                    .filter(part => part !== "").join(", ")
            onAction: row.toggled()
            Keys.onPressed: event => {
                if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                    return
                if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                    row.stepped(check, event.key === Qt.Key_Down)
                    event.accepted = true
                } else if (event.key === Qt.Key_Menu
                           || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                    const at = check.mapToItem(row, check.width, check.height)
                    row.menuRequested(at.x, at.y)
                    event.accepted = true
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 1

            Text {
                objectName: "name"
                Layout.fillWidth: true
                text: row.item.name ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Fonts.system(13)
                color: Color.textPrimary
            }

            Text {
                objectName: "location"
                Layout.fillWidth: true
                text: row.item.location ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Fonts.monospaced(10.5)
                color: Color.textTertiary
            }
        }

        Text {
            objectName: "lastUsed"
            Layout.preferredWidth: 140
            text: row.item.lastUsed ?? ""
            textFormat: Text.PlainText
            // Two lines fit beside the name and location without a taller row.
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            maximumLineCount: 2
            font: Fonts.system(12)
            color: Color.textSecondary
        }

        Text {
            objectName: "size"
            Layout.preferredWidth: 64
            horizontalAlignment: Text.AlignRight
            text: row.item.sizeText ?? ""
            textFormat: Text.PlainText
            font: Fonts.digits(13)
            color: Color.textPrimary
        }

        Item {
            Layout.preferredWidth: 118
            implicitHeight: badge.implicitHeight

            SafetyBadge {
                id: badge

                objectName: "badge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                safety: row.item.safety ?? 0
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => row.menuRequested(mouse.x, mouse.y)
    }
}
