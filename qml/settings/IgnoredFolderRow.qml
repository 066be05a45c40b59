import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// One folder of the ignore list: its symbol and path, dimmed with a
// question mark when nothing is at the path any more, and what can be done
// with it.
RowLayout {
    id: row

    // A row of AppState.ignoredFolderRows: path, shownPath, exists, tooltip.
    property var folder: ({})
    readonly property bool exists: folder.exists ?? true
    readonly property string tooltip: folder.tooltip ?? ""

    // Set once "Remove" is pressed: the row fades out before the list drops
    // its folder.
    property bool leaving: false

    // Up or Down on one of the row's buttons (by its name).
    signal stepped(string from, int step)

    // The row's keyboard stops, in reading order.
    function stops() {
        const stops = []
        for (const stop of [showInFinder, remove]) {
            if (stop.visible && stop.enabled)
                stops.push(stop)
        }
        return stops
    }

    spacing: 10

    function leave() {
        if (leaving)
            return
        leaving = true
        fadeOut.start()
    }

    NumberAnimation {
        id: fadeOut

        target: row
        property: "opacity"
        to: 0
        duration: 250
        easing.type: Easing.InOutQuad
        onFinished: AppState.removeIgnoredFolder(row.folder.path)
    }

    // A row taken away before its fade ended (the list changed meanwhile)
    // still removes its folder.
    Component.onDestruction: {
        if (leaving && fadeOut.running) {
            const path = folder.path
            Qt.callLater(() => AppState.removeIgnoredFolder(path))
        }
    }

    Icon {
        objectName: "symbol"
        Layout.alignment: Qt.AlignVCenter
        name: row.exists ? "folder" : "questionmark.folder"
        size: 16
        color: row.exists ? Color.accent : Color.textTertiary
    }

    Text {
        objectName: "path"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        text: row.folder.shownPath ?? ""
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font: Fonts.monospaced(12)
        color: row.exists ? Color.textPrimary : Color.textTertiary

        HoverHandler {
            id: pathHover
        }

        ToolTip.visible: pathHover.hovered
        ToolTip.delay: 600
        ToolTip.text: row.tooltip
    }

    BorderlessButton {
        id: showInFinder

        objectName: "showInFinder"
        Layout.alignment: Qt.AlignVCenter
        visible: row.exists
        text: "Show in Finder"
        Accessible.description: row.folder.shownPath ?? ""
        onClicked: AppState.revealInFinder(row.folder.place ?? "")
        onStepped: step => row.stepped(objectName, step)
    }

    BorderlessButton {
        id: remove

        objectName: "remove"
        Layout.alignment: Qt.AlignVCenter
        text: "Remove"
        Accessible.description: row.folder.shownPath ?? ""
        onClicked: row.leave()
        onStepped: step => row.stepped(objectName, step)
    }
}
