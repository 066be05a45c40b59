import QtQuick
import QtQuick.Layouts
import Tidwick

// The outcome of the last uninstall in one sentence: a green check for a
// removal, a warm warning for a failure. It spans the width it is given.
Rectangle {
    id: banner

    // AppState.uninstallResult: { kind: "removed" | "failed", sentence, ... }.
    property var result: ({})
    readonly property bool removed: (result.kind ?? "") === "removed"

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 20
    radius: 9
    antialiasing: true
    color: removed ? Color.safeBackground : Color.reviewBackground

    Accessible.role: Accessible.StaticText
    Accessible.name: sentence.text

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: 10
        spacing: 8

        Icon {
            objectName: "symbol"
            Layout.alignment: Qt.AlignTop
            name: banner.removed ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
            size: 13.5
            color: banner.removed ? Color.safeForeground : Color.reviewForeground
        }

        Text {
            id: sentence

            objectName: "sentence"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            text: banner.result.sentence ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.system(11.5)
            color: Color.textPrimary
        }
    }
}
