import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tidwick

// One listed file: its tick, badge and name, kind, last opening, size,
// folder and eye button. A click anywhere focuses it, a double click or the
// eye previews it; the full path shows as its tooltip. The table works it by
// keyboard; the row only shows the ring while the keyboard is on its file.
Item {
    id: row

    required property int index
    required property string path
    required property string name
    required property string extension
    required property string kind
    required property int kindValue
    required property string sizeText
    required property string lastOpenedText
    required property string location
    required property bool selected
    required property bool focused
    // The table holds the keyboard.
    property bool keyboardHere: false
    // The widths of the text columns, as the table shares them.
    property var columnWidths: []

    // Asks for the context menu of this row's file at a point of the row.
    signal menuRequested(string path, real x, real y)

    readonly property bool isStriped: index % 2 === 1

    implicitHeight: 36

    Accessible.role: Accessible.ListItem
    Accessible.name: row.name + ", " + row.sizeText
    Accessible.description: row.location
    Accessible.checkable: true
    Accessible.checked: row.selected
    Accessible.selected: row.focused

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: row.focused ? Color.accentWash : row.isStriped ? Color.hoverFill : "transparent"
    }

    FocusRing {
        anchors.margins: 2
        shown: row.focused && row.keyboardHere
        controlRadius: 4
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                row.menuRequested(row.path, mouse.x, mouse.y)
            else
                AppState.focusedFileID = row.path
        }
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                AppState.previewFile(row.path)
        }

        ToolTip.visible: containsMouse
        ToolTip.text: row.path
        ToolTip.delay: 900
    }

    // The cells hang on anchors from both ends (cheaper than a layout for
    // rows made while scrolling): the name takes what the others leave.
    CheckBox {
        id: box

        objectName: "checkBox"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        checkState: row.selected ? CheckState.on : CheckState.off
        // The table is the Tab stop; Space there ticks the current row.
        focusPolicy: Qt.NoFocus
        Accessible.name: "Select " + row.name
        onAction: {
            AppState.focusedFileID = row.path
            AppState.toggleFileSelected(row.path)
        }
    }

    FileBadge {
        id: badge

        objectName: "badge"
        anchors.left: box.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        ext: row.extension
        color: KindColors.of(row.kindValue)
    }

    Text {
        objectName: "name"
        anchors.left: badge.right
        anchors.leftMargin: 9
        anchors.right: kindCell.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font: Fonts.system(13)
        color: Color.textPrimary
    }

    Text {
        id: kindCell

        objectName: "kind"
        anchors.right: lastOpenedCell.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.columnWidths[1] ?? 96
        text: row.kind
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fonts.system(12)
        color: Color.textSecondary
    }

    Text {
        id: lastOpenedCell

        objectName: "lastOpened"
        anchors.right: sizeCell.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.columnWidths[2] ?? 110
        text: row.lastOpenedText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fonts.system(12)
        color: Color.textSecondary
    }

    Text {
        id: sizeCell

        objectName: "size"
        anchors.right: locationCell.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.columnWidths[3] ?? 70
        horizontalAlignment: Text.AlignRight
        text: row.sizeText
        textFormat: Text.PlainText
        font: Fonts.digits(13, Font.Medium)
        color: Color.textPrimary
    }

    Text {
        id: locationCell

        objectName: "location"
        anchors.right: eye.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.columnWidths[4] ?? 140
        text: row.location
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font: Fonts.system(12)
        color: Color.textTertiary
    }

    T.AbstractButton {
        id: eye

        objectName: "eye"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        focusPolicy: Qt.NoFocus
        onClicked: AppState.previewFile(row.path)

        Accessible.role: Accessible.Button
        Accessible.name: "Quick Look"

        contentItem: Symbol {
            name: "eye"
            pointSize: 13
            color: Color.textTertiary
            opacity: eye.down ? 0.6 : 1
        }
    }
}
