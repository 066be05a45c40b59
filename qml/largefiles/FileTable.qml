pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The listed files in a card: the column titles stay on top while the
// rows, made only as they scroll into view, move under them; a message
// stands in for the rows when nothing is listed.
Card {
    id: table

    // The context menu of the rows, for tests.
    readonly property alias menu: menu

    objectName: "fileTable"
    radius: 10

    FileTableHeader {
        id: header

        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
    }

    ListView {
        id: list

        objectName: "fileList"
        anchors.fill: parent
        anchors.topMargin: header.height
        clip: true
        model: AppState.fileRows
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true

        delegate: FileRow {
            width: list.width
            onMenuRequested: (path, x, y) => menu.openFor(path, this, x, y)
        }

        ScrollBar.vertical: ScrollBar {}
    }

    Column {
        objectName: "emptyMessage"
        anchors.left: parent.left
        anchors.right: parent.right
        y: header.height + 60
        visible: list.count === 0
        spacing: 10

        Spinner {
            objectName: "spinner"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: AppState.isScanningFiles
            size: 16
        }

        Text {
            objectName: "emptyText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 60
            anchors.rightMargin: 60
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: AppState.fileTableMessage
            textFormat: Text.PlainText
            font: Fonts.system(13)
            color: Color.textSecondary
        }
    }

    FileContextMenu {
        id: menu
    }
}
