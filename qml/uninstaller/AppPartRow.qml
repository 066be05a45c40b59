import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// One file or folder an application keeps: its tick, kind over path, and
// size ("—" with the reason when the folder could not be measured). A
// hairline parts it from the next row.
Item {
    id: row

    // A row of AppState.selectedAppParts: kind, path, wrappingPath, sizeText,
    // isUnreadable, checked, isLast.
    property var part: ({})

    implicitHeight: layout.implicitHeight + 18 + (hairline.visible ? hairline.height : 0)

    Accessible.role: Accessible.Row
    Accessible.name: (part.kind ?? "") + ", " + (part.sizeText ?? "")

    RowLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 9
        spacing: 10

        CheckBox {
            id: box

            objectName: "check"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            checkState: row.part.checked ? CheckState.on : CheckState.off
            Accessible.name: row.part.kind ?? ""
            onAction: AppState.setAppPartChecked(row.part.path, !row.part.checked)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.alignment: Qt.AlignTop
            spacing: 1

            Text {
                objectName: "kind"
                Layout.fillWidth: true
                text: row.part.kind ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.system(13, Font.Medium)
                color: Color.textPrimary
            }

            Text {
                objectName: "path"
                Layout.fillWidth: true
                // Lines break after a "/", inside a name only when it is
                // longer than the line.
                text: row.part.wrappingPath ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.monospaced(10.5)
                color: Color.textTertiary
            }
        }

        Text {
            id: size

            objectName: "size"
            Layout.alignment: Qt.AlignTop
            Layout.leftMargin: 4 - layout.spacing
            text: row.part.sizeText ?? ""
            textFormat: Text.PlainText
            font: Fonts.digits(12)
            color: Color.textSecondary

            HoverHandler {
                id: sizeHover

                enabled: row.part.isUnreadable ?? false
            }

            ToolTip.visible: sizeHover.hovered
            ToolTip.delay: 600
            ToolTip.text: "macOS needs Full Disk Access for Tidwick to measure this folder."
        }
    }

    Rectangle {
        id: hairline

        objectName: "hairline"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        visible: !(row.part.isLast ?? true)
        color: Color.separator
    }
}
