pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick

// The nodes from the root to the folder in view, each a button that cuts
// the path back to it; the last one only clears the hover (or trims names
// that no longer lead anywhere). Long names give way when space runs out.
RowLayout {
    id: crumbs

    // StorageNode values, the root first.
    property var chain: []

    spacing: 4

    Repeater {
        model: crumbs.chain.length

        RowLayout {
            id: crumb

            required property int index
            readonly property bool isLast: index === crumbs.chain.length - 1

            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            spacing: 4

            T.AbstractButton {
                id: button

                objectName: "crumb" + crumb.index
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                // Short names stay whole; long ones give way down to 80 pt.
                Layout.minimumWidth: Math.min(implicitWidth, 80)
                // Whole points: the layout rounds widths down, which would
                // cut the last letter of a name that fits.
                implicitWidth: Math.ceil(implicitContentWidth) + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                leftPadding: 8
                rightPadding: 8
                topPadding: 3
                bottomPadding: 3
                focusPolicy: Qt.TabFocus

                Accessible.name: crumbs.chain[crumb.index]?.name ?? ""

                onClicked: {
                    AppState.storageJumpTo(crumb.index)
                    AppState.storageHover = ""
                }

                contentItem: Text {
                    text: crumbs.chain[crumb.index]?.name ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.system(13, crumb.isLast ? Font.DemiBold : Font.Normal)
                    color: crumb.isLast ? Color.textPrimary : Color.textSecondary
                }
            }

            Symbol {
                Layout.preferredWidth: 9
                Layout.preferredHeight: 9
                visible: !crumb.isLast
                name: "chevron.right"
                pointSize: 9
                weight: Font.Bold
                color: Color.textTertiary
            }
        }
    }
}
