import QtQuick
import Tidwick

// What an opened sweep row tells: what the item is, where it lives and,
// when it has a place to show, a link that shows it in the file manager.
// The panel starts under the item's name and keeps clear of the card's
// edge and foot.
Item {
    id: details

    property string explanation
    property string location
    property string revealPath
    readonly property Item revealLink: reveal

    signal revealKeyPressed(var event)

    implicitHeight: panel.height + 14

    Rectangle {
        id: panel

        x: 70
        width: details.width - 70 - 14
        height: column.implicitHeight + 24
        radius: 10
        antialiasing: true
        color: Color.hoverFill

        Column {
            id: column

            x: 14
            y: 12
            width: panel.width - 28
            spacing: 6

            Text {
                text: "What is this?"
                textFormat: Text.PlainText
                font: Fonts.system(11.5, Font.DemiBold)
                color: Color.accent
            }

            ParagraphText {
                objectName: "explanation"
                width: Math.min(560, column.width)
                text: details.explanation
                lineGap: 3
                font: Fonts.system(13)
                color: Color.textPrimary
            }

            Item {
                width: column.width
                height: locationLine.height + 4

                // The folder symbol, the location cut in its middle, and
                // at the right end the link when there is a place to show.
                Item {
                    id: locationLine

                    y: 4
                    width: parent.width
                    height: Math.max(12, location.implicitHeight, reveal.visible ? reveal.implicitHeight : 0)

                    Symbol {
                        id: folder

                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        name: "folder"
                        pointSize: 11
                        color: Color.textTertiary
                    }

                    Text {
                        id: location

                        objectName: "location"
                        anchors.left: folder.right
                        anchors.leftMargin: 6
                        anchors.right: reveal.visible ? reveal.left : parent.right
                        anchors.rightMargin: reveal.visible ? 6 : 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: details.location
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font: Fonts.smallMonospaced
                        color: Color.textTertiary
                    }

                    LinkButton {
                        id: reveal

                        objectName: "reveal"
                        width: Math.ceil(implicitWidth)
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: details.revealPath !== ""
                        text: "Reveal in Finder"
                        pointSize: 12
                        weight: Font.Medium
                        Keys.onPressed: event => details.revealKeyPressed(event)
                        onClicked: AppState.revealInFinder(details.revealPath)
                    }
                }
            }

            // Nothing on the desktop could show the item: where it is.
            Text {
                objectName: "openProblem"
                width: column.width
                visible: text !== ""
                text: AppState.openProblems[details.revealPath] ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.system(12)
                color: Color.reviewForeground
            }
        }
    }
}
