pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// The folders Tidwick never looks inside, and the way to add more. Up and
// Down move the keyboard along the rows' buttons, keeping to the column, and
// on to "Add Folder…" below the last row. A row removed by keyboard hands it
// to the row now at its place, or "Add Folder…".
FormSection {
    id: section

    FocusKeeper.list: true

    function rowAt(index: int): IgnoredFolderRow {
        const holder = folders.itemAt(index) as FormRow
        return holder ? holder.item as IgnoredFolderRow : null
    }

    function stopsAt(index: int) {
        if (index === folders.count)
            return [addFolder]
        const row = rowAt(index)
        return row && !row.leaving ? row.stops() : []
    }

    function step(from: int, name: string, by: int) {
        for (let i = from + by; i >= 0 && i <= folders.count; i += by) {
            const stops = stopsAt(i)
            if (stops.length === 0)
                continue
            const kept = stops.find(stop => stop.objectName === name) ?? stops[0]
            kept.forceActiveFocus(Qt.TabFocusReason)
            return
        }
    }

    title: "Ignore list"
    description: "Tidwick never looks inside these folders or suggests anything from them."

    Repeater {
        id: folders

        objectName: "ignoredFolders"
        model: AppState.ignoredFolderRows

        FormRow {
            id: folderRow

            required property var modelData
            required property int index

            IgnoredFolderRow {
                objectName: "ignoredFolder"
                folder: folderRow.modelData
                onStepped: (from, step) => section.step(folderRow.index, from, step)
            }
        }
    }

    // Nothing on the desktop could show a folder: where it is.
    FormRow {
        visible: AppState.openProblem !== ""

        Text {
            objectName: "openProblem"
            text: AppState.openProblem
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(12)
            color: Color.reviewForeground
        }
    }

    FormRow {
        // Only the button's own width answers a click.
        Item {
            implicitHeight: addFolder.implicitHeight

            BorderlessButton {
                id: addFolder

                objectName: "addFolder"
                symbol: "plus"
                text: "Add Folder…"
                tint: Color.accent
                onClicked: AppState.chooseIgnoredFolders()
                onStepped: step => {
                    if (step < 0)
                        section.step(folders.count, "remove", -1)
                }
            }
        }
    }
}
