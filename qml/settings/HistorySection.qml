pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// The last sweeps, newest first, each with its way back from the Trash. Up
// and Down move the keyboard between the rows' "Restore" buttons; one that
// goes away once pressed hands the keyboard to the nearest one left.
FormSection {
    id: section

    FocusKeeper.list: true

    function restoreAt(index: int): Item {
        const holder = rows.itemAt(index) as FormRow
        const row = holder ? holder.item as HistoryRowView : null
        return row && row.restoreButton.visible && row.restoreButton.enabled ? row.restoreButton : null
    }

    // The first "Restore" from `from` on, `by` rows at a time.
    function nextRestore(from: int, by: int): Item {
        for (let i = from; i >= 0 && i < rows.count; i += by) {
            const found = restoreAt(i)
            if (found)
                return found
        }
        return null
    }

    function step(from: int, by: int) {
        const next = nextRestore(from + by, by)
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
    }

    title: "Sweep history"
    description: "Your last 10 sweeps. Anything still in the Trash can be put back."

    FormRow {
        visible: AppState.historyRows.length === 0

        Text {
            objectName: "nothingSwept"
            text: "Nothing swept yet."
            textFormat: Text.PlainText
            font: Fonts.system(13)
            color: Color.textTertiary
        }
    }

    Repeater {
        id: rows

        objectName: "historyRows"
        model: AppState.historyRows

        FormRow {
            id: historyRow

            required property var modelData
            required property int index

            HistoryRowView {
                objectName: "historyRow"
                entry: historyRow.modelData
                onStepped: step => section.step(historyRow.index, step)
            }
        }
    }
}
