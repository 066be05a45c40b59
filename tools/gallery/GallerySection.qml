import QtQuick
import QtQuick.Layouts
import Tidwick

// One titled card of the gallery; the children are stacked under the title.
Card {
    id: section

    property string title
    property real cardRadius: 14
    default property alias items: column.data

    radius: cardRadius
    Layout.fillWidth: true

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        Text {
            text: section.title
            font: Fonts.system(13, Font.DemiBold)
            color: Color.textPrimary
        }
    }
}
