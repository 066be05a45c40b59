pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tidwick
import "CrumbTrail.js" as CrumbTrail

// The nodes from the root to the folder in view, each a button that cuts
// the path back to it; the last one only clears the hover (or trims names
// that no longer lead anywhere). Long names give way when space runs out,
// and a trail too deep for `room` folds its middle into one "…" crumb.
RowLayout {
    id: crumbs

    // StorageNode values, the root first.
    property var chain: []
    // The width the crumbs may take at the most.
    property real room: Infinity

    spacing: 4

    // The bold face measures every name: the folder in view is drawn in it.
    FontMetrics {
        id: metrics

        font: Fonts.system(13, Font.DemiBold)
    }

    // The least a crumb's button takes: its whole name, or 80 points of a
    // long one, and its padding.
    // The level whose crumb takes the keyboard once the crumbs are made
    // anew, after a crumb that held it cut the path; -1 for none.
    property int focusAfterJump: -1

    function leastWidth(name: string): real {
        return Math.min(Math.ceil(metrics.advanceWidth(name)) + 16, 80)
    }

    Repeater {
        // A crumb adds its chevron and two gaps after it.
        model: CrumbTrail.shownCrumbs(crumbs.chain.map(node => crumbs.leastWidth(node.name)), crumbs.room,
                                      crumbs.leastWidth("…"), 9 + 2 * crumbs.spacing)

        RowLayout {
            id: crumb

            required property var modelData
            // The level of the chain this crumb cuts the path back to.
            readonly property int index: modelData.level
            readonly property bool folded: modelData.folded
            readonly property bool isLast: index === crumbs.chain.length - 1

            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            spacing: 4

            T.AbstractButton {
                id: button

                objectName: crumb.folded ? "crumbFold" : "crumb" + crumb.index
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

                Accessible.role: Accessible.Button
                Accessible.name: crumbs.chain[crumb.index]?.name ?? ""
                Accessible.focusable: true

                Keys.onReturnPressed: button.clicked()
                Keys.onEnterPressed: button.clicked()
                // Return works the focused crumb, not the window's default button.
                Keys.onShortcutOverride: event => {
                    event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                }

                Component.onCompleted: {
                    if (crumb.index === crumbs.focusAfterJump)
                        button.forceActiveFocus(Qt.TabFocusReason)
                }

                onClicked: {
                    crumbs.focusAfterJump = button.activeFocus ? crumb.index : -1
                    AppState.storageJumpTo(crumb.index)
                    AppState.storageHover = ""
                    crumbs.focusAfterJump = -1
                }

                FocusRing {
                    target: button
                    controlRadius: 5
                }

                contentItem: Text {
                    text: crumb.folded ? "…" : crumbs.chain[crumb.index]?.name ?? ""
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
