import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tidwick

// The acknowledgements, 520 x 420 points, over the window of the item that
// builds it, shown as soon as it is built. The text is read then; it scrolls
// and can be selected and copied. "Done", Return and Escape close it.
Window {
    id: sheet

    readonly property string text: AppInfo.loadAcknowledgements()

    title: "Acknowledgements"
    flags: Qt.Dialog
    modality: Qt.WindowModal
    visible: true
    color: Color.windowBackground
    width: 520
    height: 420
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 12

        Text {
            text: "Acknowledgements"
            textFormat: Text.PlainText
            font: Fonts.system(15, Font.DemiBold)
            color: Color.textPrimary
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            antialiasing: true
            color: Color.hoverFill

            Flickable {
                id: scroller

                anchors.fill: parent
                clip: true
                contentWidth: width
                contentHeight: body.implicitHeight
                boundsBehavior: Flickable.StopAtBounds

                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AlwaysOn
                    contentItem: Rectangle {
                        implicitWidth: 6
                        radius: 3
                        color: Color.checkBorder
                    }
                }

                TextEdit {
                    id: body

                    objectName: "acknowledgementsText"
                    width: scroller.width
                    padding: 12
                    rightPadding: 18
                    text: sheet.text
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Fonts.monospaced(11)
                    color: Color.textSecondary
                    selectionColor: Color.accentWash
                    selectedTextColor: Color.textPrimary
                }
            }
        }

        RowLayout {
            Item {
                Layout.fillWidth: true
            }

            PushButton {
                objectName: "done"
                text: "Done"
                prominent: true
                isDefault: true
                onClicked: sheet.close()
            }
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: sheet.close()
    }
}
