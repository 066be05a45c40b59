import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick

// One scan category after a scan: what was looked for, how much was found,
// a sentence on it and where to review it. The whole card is the button;
// the pointer over it outlines it in the accent colour. Space or Return
// opens it as a click does.
T.AbstractButton {
    id: control

    // A ScanCategory value; its words come from AppState.categoryCards.
    property int category
    readonly property var facts: AppState.categoryCards[category] ?? ({})
    readonly property bool isHovered: hovered

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.Button
    Accessible.name: (facts.title ?? "") + ", " + (facts.sizeText ?? "")
    Accessible.description: facts.description ?? ""
    Accessible.focusable: true

    onClicked: AppState.openCategory(category)
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    // Return works the focused control, not the window's default button.
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    contentItem: Card {
        radius: 14

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                IconTile {
                    icon: control.facts.symbol ?? ""
                    tint: Color.accent
                    background: Color.accentWash
                }

                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: control.facts.title ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.system(13, Font.DemiBold)
                    color: Color.textPrimary
                }
            }

            Text {
                objectName: "size"
                Layout.fillWidth: true
                Layout.topMargin: 6
                text: control.facts.sizeText ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.digits(26, Font.Bold, -0.5)
                color: Color.textPrimary
            }

            ParagraphText {
                objectName: "description"
                Layout.fillWidth: true
                Layout.minimumHeight: 34
                verticalAlignment: Text.AlignTop
                text: control.facts.description ?? ""
                lineGap: 2
                font: Fonts.system(12)
                color: Color.textSecondary
            }

            RowLayout {
                Layout.topMargin: 2
                spacing: 4

                Text {
                    objectName: "action"
                    text: control.facts.actionLabel ?? ""
                    textFormat: Text.PlainText
                    font: Fonts.system(12.5, Font.DemiBold)
                    color: Color.accent
                }

                Symbol {
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 10
                    Layout.alignment: Qt.AlignVCenter
                    name: "chevron.right"
                    pointSize: 9
                    weight: Font.Bold
                    color: Color.accent
                }
            }

            Item {
                Layout.fillHeight: true
            }
        }
    }

    Rectangle {
        objectName: "outline"
        anchors.fill: parent
        z: 1
        radius: 14
        antialiasing: true
        color: "transparent"
        border.width: control.isHovered ? 1 : 0
        border.color: Color.accent
    }

    FocusRing {
        target: control
        controlRadius: 14
    }
}
