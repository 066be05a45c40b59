import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The settings form: the sweeping options, the ignore list, the sweep
// history and the updates, at most 700 points wide and centred. Both
// permissions are read again when it appears and whenever the application
// becomes active; so are the ignored folders and the history's Trash, so a
// change made elsewhere shows on return.
Item {
    id: view

    readonly property string title: "Settings"
    // Grows by one each time the application becomes active; every growth
    // asks the disk again what is still in the Trash.
    property int trashCheck: 0

    function recheckDisk() {
        AppState.refreshIgnoredFolderStates()
        AppState.refreshHistoryStates()
    }

    FocusKeeper.page: true
    implicitWidth: 680
    implicitHeight: 640

    Component.onCompleted: {
        AppState.refreshPermissions()
        recheckDisk()
    }
    onTrashCheckChanged: recheckDisk()

    // A control the keyboard reaches below or above the scrolled part comes
    // into view, with a little room around it.
    function reveal(item: Item) {
        let inside = false
        for (let at = item; at !== null && !inside; at = at.parent)
            inside = at === form
        if (!inside)
            return
        const top = item.mapToItem(form, 0, 0).y + form.y - 12
        const bottom = top + item.height + 24
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.max(0, Math.min(scroller.contentHeight - scroller.height, bottom - scroller.height))
    }

    Connections {
        target: view.Window.window

        function onActiveFocusItemChanged() {
            const item = view.Window.activeFocusItem
            if (item)
                view.reveal(item)
        }
    }

    Connections {
        target: Qt.application

        function onStateChanged(state) {
            if (state !== Qt.ApplicationActive)
                return
            AppState.refreshPermissions()
            view.trashCheck += 1
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: form.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        Column {
            id: form

            objectName: "form"
            x: Math.round((scroller.width - width) / 2)
            y: 24
            width: Math.min(700, scroller.width - 56)
            spacing: 26

            SweepingSection {
                objectName: "sweepingSection"
                width: form.width
            }

            IgnoreListSection {
                objectName: "ignoreListSection"
                width: form.width
            }

            HistorySection {
                objectName: "historySection"
                width: form.width
            }

            UpdatesSection {
                objectName: "updatesSection"
                width: form.width
            }
        }
    }
}
