import QtQuick
import QtQuick.Layouts
import Tidwick

// One sweep of the history: when, what, and whether it can still be put
// back; its words and state come from AppState.historyRows.
RowLayout {
    id: row

    // A row of AppState.historyRows.
    property var entry: ({})
    readonly property alias restoreButton: restore

    // Up or Down on the row's "Restore".
    signal stepped(int step)

    spacing: 12

    Text {
        objectName: "date"
        Layout.preferredWidth: 150
        Layout.alignment: Qt.AlignVCenter
        text: row.entry.dateText ?? ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fonts.system(13, Font.Medium)
        color: Color.textPrimary
    }

    Text {
        objectName: "summary"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.alignment: Qt.AlignVCenter
        text: row.entry.summary ?? ""
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font: Fonts.system(13)
        color: Color.textSecondary
    }

    Text {
        objectName: "problem"
        Layout.maximumWidth: 220
        Layout.alignment: Qt.AlignVCenter
        visible: text !== ""
        text: row.entry.shownProblem ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fonts.system(12)
        color: Color.textTertiary
    }

    BorderlessButton {
        id: restore

        objectName: "restore"
        Layout.alignment: Qt.AlignVCenter
        visible: row.entry.putBackState === "available"
        enabled: row.entry.canPutBack ?? false
        symbol: "arrow.counterclockwise"
        text: "Restore"
        tint: Color.accent
        weight: Font.DemiBold
        Accessible.description: (row.entry.dateText ?? "") + ", " + (row.entry.summary ?? "")
        onStepped: step => row.stepped(step)
        onClicked: AppState.putBack(row.entry.id)
    }

    Text {
        objectName: "state"
        Layout.alignment: Qt.AlignVCenter
        visible: text !== ""
        text: row.entry.stateText ?? ""
        textFormat: Text.PlainText
        font: Fonts.system(12)
        color: row.entry.restored ? Color.safeForeground : Color.textTertiary
    }
}
