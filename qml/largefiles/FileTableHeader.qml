import QtQuick
import QtQuick.Layouts
import Tidwick

// The table's column titles, lined up with the cells of FileRow.
Rectangle {
    id: header

    // The widths of the text columns, as the table shares them (the name's
    // is what the others leave).
    property var columnWidths: []

    implicitHeight: 30
    color: Color.cardBackground

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Item {
            Layout.preferredWidth: 16
        }

        ColumnTitle {
            Layout.fillWidth: true
            text: "Name"
        }

        ColumnTitle {
            Layout.preferredWidth: header.columnWidths[1] ?? 96
            text: "Kind"
        }

        ColumnTitle {
            Layout.preferredWidth: header.columnWidths[2] ?? 110
            text: "Last opened"
        }

        ColumnTitle {
            Layout.preferredWidth: header.columnWidths[3] ?? 70
            horizontalAlignment: Text.AlignRight
            text: "Size"
        }

        ColumnTitle {
            Layout.preferredWidth: header.columnWidths[4] ?? 140
            text: "Location"
        }

        Item {
            Layout.preferredWidth: 20
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: Color.separator
    }

    component ColumnTitle: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fonts.system(11.5, Font.DemiBold)
        color: Color.textSecondary
    }
}
