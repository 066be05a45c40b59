import QtQuick
import Tidwick

// The small search field of a screen's header: a magnifying glass, the
// text, and a clear button while there is text. It shows `text` and emits
// `edited` with what the user typed or cleared; the caller stores it.
Rectangle {
    id: field

    property string text
    property string prompt

    signal edited(string text)

    implicitWidth: 150
    implicitHeight: 24
    radius: 7
    antialiasing: true
    color: Color.controlFill

    // A text field shows where typing goes however it got the focus.
    FocusRing {
        shown: input.activeFocus
        controlRadius: field.radius
    }

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Icon {
            id: glass

            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 13
            color: Color.textTertiary
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - glass.width - parent.spacing - (clear.visible ? clear.width + parent.spacing : 0)
            height: input.implicitHeight

            TextInput {
                id: input

                objectName: "searchInput"
                anchors.fill: parent
                text: field.text
                font: Fonts.system(12)
                color: Color.textPrimary
                selectionColor: Color.accentWash
                selectedTextColor: Color.textPrimary
                selectByMouse: true
                clip: true
                activeFocusOnTab: true
                onTextEdited: field.edited(text)
                // Escape clears the search, as the clear button does.
                Keys.onEscapePressed: event => {
                    event.accepted = input.text.length > 0
                    if (event.accepted)
                        field.edited("")
                }

                Accessible.role: Accessible.EditableText
                Accessible.name: field.prompt
            }

            Text {
                objectName: "prompt"
                anchors.fill: parent
                visible: input.text.length === 0
                text: field.prompt
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.system(12)
                color: Color.textTertiary
            }
        }

        Item {
            id: clear

            objectName: "clearButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13
            visible: field.text.length > 0

            Accessible.role: Accessible.Button
            Accessible.name: "Clear"
            Accessible.onPressAction: field.edited("")

            Icon {
                anchors.fill: parent
                name: "xmark.circle.fill"
                size: 13
                color: Color.textTertiary
            }

            MouseArea {
                anchors.fill: parent
                anchors.margins: -3
                onClicked: field.edited("")
            }
        }
    }
}
