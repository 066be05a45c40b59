pragma Singleton
import QtQml

// The three faces of a CheckBox; `mixed` is for a group partly selected.
QtObject {
    readonly property int on: 0
    readonly property int off: 1
    readonly property int mixed: 2
}
