import QtQuick
import Tidwick

// One filter of the bar: its caption, then its control (the child).
Row {
    id: group

    property string caption
    default property alias control: slot.data

    spacing: 8

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: group.caption
        textFormat: Text.PlainText
        font: Fonts.system(11.5)
        color: Color.textSecondary
    }

    Item {
        id: slot

        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        width: implicitWidth
        height: implicitHeight
    }
}
