import QtQuick
import QtQuick.Layouts
import Tidwick

// The arrangement the access and notifications steps share: the
// illustration on the leading side, 56 points from the text column (the
// children, at most 480 points wide), padded 72 points at the sides and 48
// above and below, centred; the page dots 28 points above the padded
// bottom edge.
Item {
    id: layout

    property Item illustration
    property int dotIndex: 0
    default property alias content: textColumn.data

    implicitWidth: row.implicitWidth + 144
    implicitHeight: row.implicitHeight + 96

    onIllustrationChanged: {
        if (illustration)
            illustration.parent = illustrationSlot
    }

    RowLayout {
        id: row

        anchors.centerIn: parent
        width: Math.min(layout.width - 144, implicitWidth)
        spacing: 56

        Item {
            id: illustrationSlot

            Layout.preferredWidth: 400
            Layout.preferredHeight: 420
        }

        ColumnLayout {
            id: textColumn

            Layout.fillWidth: true
            Layout.maximumWidth: 480
            Layout.alignment: Qt.AlignVCenter
            spacing: 14
        }
    }

    PageDots {
        objectName: "pageDots"
        anchors.horizontalCenter: parent.horizontalCenter
        y: row.y + row.height + 48 - 28 - height
        current: layout.dotIndex
        count: 3
    }
}
