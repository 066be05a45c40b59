import QtQuick
import QtQuick.Layouts
import Tidwick

// Where the start-up disk's space goes: the crumbs and the measure control
// over the sunburst of the folder in view, a hint and, after a measurement
// that had to leave the private folders out, a note on it; the biggest
// items of the same folder at the right. Showing the screen asks for a
// measurement, which the state skips when a recent one stands.
Item {
    id: screen

    readonly property var trail: AppState.storageTrail
    readonly property var folder: trail[trail.length - 1]
    // The names of the trail below the root: the path of the folder in view.
    readonly property var folderPath: trail.slice(1).map(node => node.name)

    FocusKeeper.page: true
    implicitWidth: 764
    implicitHeight: 680

    Component.onCompleted: AppState.scanStorage(false)

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // Stands where a toolbar would, level with the overview's.
            RowLayout {
                id: header

                objectName: "header"
                Layout.fillWidth: true
                Layout.preferredHeight: 38
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                spacing: 8

                Breadcrumbs {
                    objectName: "crumbs"
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    chain: screen.trail
                    // From the screen's width, which the crumbs don't change: the
                    // header's own width follows them.
                    room: screen.width - biggestList.Layout.preferredWidth - 0.5 - header.Layout.leftMargin
                          - header.Layout.rightMargin - measureControl.implicitWidth - 2 * header.spacing
                }

                MeasureControl {
                    id: measureControl

                    objectName: "measureControl"
                }

                Item {
                    Layout.fillWidth: true
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ColumnLayout {
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: 14

                    Sunburst {
                        objectName: "sunburst"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 420
                        Layout.preferredHeight: 420
                        node: screen.folder
                        path: screen.folderPath
                    }

                    Text {
                        objectName: "hint"
                        Layout.alignment: Qt.AlignHCenter
                        text: "Click a ring to open a folder. Click the middle to go back."
                        textFormat: Text.PlainText
                        font: Fonts.system(12)
                        color: Color.textTertiary
                    }

                    // Nothing on the desktop could show an item: where it is.
                    Text {
                        objectName: "openProblem"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: parent.width - 48
                        visible: text !== ""
                        text: AppState.openProblem
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font: Fonts.system(12)
                        color: Color.reviewForeground
                    }

                    RowLayout {
                        objectName: "accessNote"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: parent.width - 48
                        visible: AppState.storageSkippedProtected
                                 && AppState.fullDiskAccess !== PermissionStatus.Granted
                        spacing: 4

                        Text {
                            Layout.fillWidth: true
                            Layout.maximumWidth: implicitWidth
                            text: "Documents, Desktop, Downloads and media folders count as System Data until Tidwick has Full Disk Access."
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font: Fonts.system(11)
                            color: Color.textTertiary
                        }

                        LinkButton {
                            objectName: "allowAccess"
                            Layout.alignment: Qt.AlignVCenter
                            text: "Allow…"
                            pointSize: 11
                            onClicked: AppState.openFullDiskAccessSettings()
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.preferredWidth: 0.5
            Layout.fillHeight: true
            color: Color.separator
        }

        BiggestList {
            id: biggestList

            objectName: "biggestList"
            Layout.preferredWidth: 300
            Layout.fillHeight: true
            node: screen.folder
        }
    }
}
