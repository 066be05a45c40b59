pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// The folders Tidwick never looks inside, and the way to add more.
FormSection {
    title: "Ignore list"
    description: "Tidwick never looks inside these folders or suggests anything from them."

    Repeater {
        objectName: "ignoredFolders"
        model: AppState.ignoredFolderRows

        FormRow {
            id: folderRow

            required property var modelData

            IgnoredFolderRow {
                folder: folderRow.modelData
            }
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
            }
        }
    }
}
