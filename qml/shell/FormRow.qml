import QtQuick
import Tidwick

// A row of a FormSection. Its one child spans the row between 12-point side
// margins, centred vertically; the row is at least 36 points tall and draws
// a hairline along its top unless it is the first.
Item {
    id: row

    default property alias content: slot.data
    readonly property Item item: slot.children.length > 0 ? slot.children[0] : null

    width: parent ? parent.width : implicitWidth
    implicitWidth: (item ? item.implicitWidth : 0) + 24
    implicitHeight: Math.max(36, (item ? item.implicitHeight : 0) + 16)

    onItemChanged: {
        if (!item)
            return
        item.anchors.left = slot.left
        item.anchors.right = slot.right
        item.anchors.verticalCenter = slot.verticalCenter
    }

    Rectangle {
        objectName: "separator"
        x: 12
        width: row.width - 24
        height: 0.5
        visible: row.y > 0
        color: Color.separator
    }

    Item {
        id: slot

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
    }
}
