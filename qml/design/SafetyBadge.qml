import QtQuick
import Tidwick

// How safe a finding is to remove, as a small capsule: `safety` is a Safety
// value (0 safe, 1 regenerates, 2 review).
Rectangle {
    id: badge

    property int safety: 0

    readonly property var backgrounds: [Color.safeBackground, Color.regeneratesBackground, Color.reviewBackground]
    readonly property var foregrounds: [Color.safeForeground, Color.regeneratesForeground, Color.reviewForeground]

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    antialiasing: true
    color: backgrounds[safety] ?? "transparent"

    Text {
        id: label

        anchors.centerIn: parent
        text: Design.safetyLabel(badge.safety)
        textFormat: Text.PlainText
        font: Fonts.system(11, Font.DemiBold)
        color: badge.foregrounds[badge.safety] ?? Color.textPrimary
    }
}
