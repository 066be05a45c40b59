import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick

// One listed file: its tick, badge and name, kind, last opening, size,
// folder and eye button. A click anywhere focuses it, a double click or the
// eye previews it; the full path shows as its tooltip.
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

    // Asks for the context menu of this row's file at a point of the row.
    signal menuRequested(string path, real x, real y)

    readonly property bool isStriped: index % 2 === 1
    implicitHeight: 36

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: row.focused ? Color.accentWash : row.isStriped ? Color.hoverFill : "transparent"
    }

    MouseArea {
        id: pointer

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

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        CheckBox {
            objectName: "checkBox"
            checkState: row.selected ? CheckState.on : CheckState.off
            onAction: {
                AppState.focusedFileID = row.path
                AppState.toggleFileSelected(row.path)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 9

            FileBadge {
                objectName: "badge"
                ext: row.extension
                color: KindColors.of(row.kindValue)
            }

            Text {
                objectName: "name"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Fonts.system(13)
                color: Color.textPrimary
            }
        }

        Text {
            objectName: "kind"
            Layout.preferredWidth: 96
            text: row.kind
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(12)
            color: Color.textSecondary
        }

        Text {
            objectName: "lastOpened"
            Layout.preferredWidth: 110
            text: row.lastOpenedText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fonts.system(12)
            color: Color.textSecondary
        }

        Text {
            objectName: "size"
            Layout.preferredWidth: 70
            horizontalAlignment: Text.AlignRight
            text: row.sizeText
            textFormat: Text.PlainText
            font: Fonts.digits(13, Font.Medium)
            color: Color.textPrimary
        }

        Text {
            objectName: "location"
            Layout.preferredWidth: 140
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
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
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
}
