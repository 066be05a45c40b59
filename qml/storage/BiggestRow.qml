import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick

// One child of the folder in view: its colour, name and size over a bar of
// its size against the largest sibling. The pointer on the row highlights
// the child's wedge in the chart; a click opens a folder; a right click asks
// for the context menu when the child has a place.
T.AbstractButton {
    id: control

    // The child's values, from StorageRowModel.
    property string name
    property string sizeText
    property string colorName
    property real fraction
    property bool opens
    property string url
    // The row's own highlight, which follows the pointer over it alone.
    property bool isHovered: false
    readonly property color tint: Color[colorName] ?? Color.chartSilver

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 10
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + sizeText
    Accessible.description: opens ? "Folder" : ""
    Accessible.focusable: true

    // Moving from one row straight onto the next may bring the new row's
    // entry before the old one's exit: an exit clears only its own name.
    onHoveredChanged: {
        isHovered = hovered
        if (hovered)
            AppState.storageHover = name
        else if (!activeFocus && AppState.storageHover === name)
            AppState.storageHover = ""
    }

    // Opening a folder reuses the rows in place: the row under the pointer
    // takes the new child's name while it stays hovered, and the chart
    // follows it.
    onNameChanged: {
        if (hovered || activeFocus)
            AppState.storageHover = name
    }

    // The keyboard's row is highlighted in the chart as the pointer's is.
    onActiveFocusChanged: {
        if (activeFocus)
            AppState.storageHover = name
        else if (!hovered && AppState.storageHover === name)
            AppState.storageHover = ""
    }

    onClicked: {
        if (!opens)
            return
        AppState.storageHover = ""
        AppState.openStorageChild(name)
        // A child of the same name may now be under the pointer.
        if (hovered || activeFocus)
            AppState.storageHover = name
    }

    background: Rectangle {
        objectName: "highlight"
        radius: 9
        antialiasing: true
        color: control.isHovered ? Color.controlFill : "transparent"

        FocusRing {
            target: control
            controlRadius: 9
        }
    }

    contentItem: ColumnLayout {
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                objectName: "swatch"
                Layout.preferredWidth: 9
                Layout.preferredHeight: 9
                radius: 3
                antialiasing: true
                color: control.tint
            }

            Text {
                objectName: "name"
                Layout.fillWidth: true
                text: control.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Fonts.system(13, Font.Medium)
                color: Color.textPrimary
            }

            Text {
                objectName: "size"
                text: control.sizeText
                textFormat: Text.PlainText
                font: Fonts.digits(13)
                color: Color.textSecondary
            }

            Symbol {
                objectName: "chevron"
                Layout.preferredWidth: 9
                Layout.preferredHeight: 9
                visible: control.opens
                name: "chevron.right"
                pointSize: 9
                weight: Font.Bold
                color: Color.textTertiary
            }
        }

        ProgressTrack {
            objectName: "bar"
            Layout.fillWidth: true
            Layout.preferredHeight: 4
            fraction: control.fraction
            tint: control.tint
        }
    }

    // The context menu's place, when the row has one to show.
    signal menuRequested(point at)

    // Takes the right button for itself, so that it never clicks the row.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => {
            if (control.url)
                control.menuRequested(Qt.point(mouse.x, mouse.y))
        }
    }
}
