pragma ComponentBehavior: Bound

import QtQuick
import Tidwick

// The last sweeps, newest first, each with its way back from the Trash.
FormSection {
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
        objectName: "historyRows"
        model: AppState.historyRows

        FormRow {
            id: historyRow

            required property var modelData

            HistoryRowView {
                entry: historyRow.modelData
            }
        }
    }
}
