import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick

// The middle of the sunburst: the name and size of the highlighted child
// or of the folder, and "Back" below a folder under the root. Only the
// circle inside its square takes the pointer.
T.AbstractButton {
    id: centre

    property string name
    property string sizeText
    property bool showsBack

    width: 116
    height: 116
    padding: 0
    // The pointer over the middle stays the chart's, which keeps its highlight.
    hoverEnabled: false
    // At the root there is nowhere to go back to: no stop for the keyboard
    // (the keyboard that went back there stays until it moves on).
    focusPolicy: centre.showsBack || activeFocus ? Qt.TabFocus : Qt.NoFocus

    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.name: centre.showsBack ? centre.name + ", " + centre.sizeText + ", Back"
                                      : centre.name + ", " + centre.sizeText

    Keys.onReturnPressed: centre.clicked()
    Keys.onEnterPressed: centre.clicked()
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    containmentMask: QtObject {
        function contains(point: point): bool {
            const dx = point.x - centre.width / 2
            const dy = point.y - centre.height / 2
            return dx * dx + dy * dy <= centre.width * centre.width / 4
        }
    }

    contentItem: Item {
        FocusRing {
            target: centre
            controlRadius: 58
        }

        ColumnLayout {
            anchors.centerIn: parent
            spacing: 0

            Text {
                objectName: "centreName"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 104
                text: centre.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Fonts.system(12)
                color: Color.textSecondary
            }

            Text {
                objectName: "centreSize"
                Layout.alignment: Qt.AlignHCenter
                text: centre.sizeText
                textFormat: Text.PlainText
                font: {
                    const face = Fonts.digits(22, Font.Bold)
                    face.letterSpacing = -0.4
                    return face
                }
                color: Color.textPrimary
            }

            Text {
                objectName: "back"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 2
                visible: centre.showsBack
                text: "Back"
                textFormat: Text.PlainText
                font: Fonts.system(11, Font.DemiBold)
                color: Color.accent
            }
        }
    }
}
