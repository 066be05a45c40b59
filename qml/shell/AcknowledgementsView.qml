import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick
import "ScrollKeys.js" as ScrollKeys

// The acknowledgements' content: the title, the text (it scrolls, by the
// pointer or the keys, and can be selected and copied) and "Done". The text
// holds the keyboard from the start, so Page Down reads on at once; Tab goes
// on to "Done".
ColumnLayout {
    id: view

    property string text

    signal done

    spacing: 12

    Text {
        text: "Acknowledgements"
        textFormat: Text.PlainText
        font: Fonts.system(15, Font.DemiBold)
        color: Color.textPrimary
    }

    T.Control {
        id: area

        objectName: "acknowledgementsArea"
        Layout.fillWidth: true
        Layout.fillHeight: true
        focus: true
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Document
        Accessible.name: "Acknowledgements"

        Keys.onPressed: event => {
            const to = ScrollKeys.scrolledTo(event.key, event.modifiers, scroller.contentY, scroller.height,
                                             scroller.contentHeight, body.font.pixelSize * 1.5)
            if (to < 0)
                return
            event.accepted = true
            scroller.contentY = to
        }

        background: Rectangle {
            radius: 8
            antialiasing: true
            color: Color.hoverFill
        }

        // A plain child, not the content item: that one is made late, and an
        // id inside it would make it early.
        Flickable {
            id: scroller

            objectName: "acknowledgementsScroller"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
                contentItem: Rectangle {
                    implicitWidth: 6
                    radius: 3
                    color: Color.checkBorder
                }
            }

            TextEdit {
                id: body

                objectName: "acknowledgementsText"
                width: scroller.width
                padding: 12
                rightPadding: 18
                text: view.text
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                // A click selects; the keyboard stays with the area.
                activeFocusOnPress: false
                wrapMode: TextEdit.Wrap
                font: Fonts.monospaced(11)
                color: Color.textSecondary
                selectionColor: Color.accentWash
                selectedTextColor: Color.textPrimary
            }
        }

        FocusRing {
            target: area
            controlRadius: 8
        }
    }

    RowLayout {
        Item {
            Layout.fillWidth: true
        }

        PushButton {
            objectName: "done"
            text: "Done"
            prominent: true
            isDefault: true
            onClicked: view.done()
        }
    }
}
