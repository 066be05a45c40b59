import QtQuick
import QtQuick.Layouts
import Tidwick

// The About window's content: icon, name, tagline, version, the update
// button, the links and the copyright line, 340 points wide. The
// acknowledgements open in a sheet over the window.
Item {
    id: view

    property bool showAcknowledgements: false
    readonly property Window sheet: sheetLoader.item as Window

    implicitWidth: 340
    implicitHeight: column.implicitHeight + 28 + 22

    ColumnLayout {
        id: column

        x: 40
        y: 28
        width: view.implicitWidth - 80
        spacing: 0

        AppLogo {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 112
            Layout.preferredHeight: 112
            size: 112
            detailed: true
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            text: "Tidwick"
            textFormat: Text.PlainText
            font: Fonts.system(26, Font.Bold)
            color: Color.textPrimary
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 2
            text: "An honest Mac cleaner."
            textFormat: Text.PlainText
            font: Fonts.system(13)
            color: Color.textSecondary
        }

        TextEdit {
            objectName: "versionText"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: AppInfo.versionText
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            font: Fonts.digits(12)
            color: Color.textTertiary
            selectionColor: Color.accentWash
            selectedTextColor: Color.textPrimary
        }

        PushButton {
            objectName: "checkNow"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 18
            large: true
            text: "Check for Updates…"
            enabled: Updater.canCheckNow
            onClicked: Updater.checkNow()
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            spacing: 14

            // Shown only when the build names a web site.
            LinkButton {
                objectName: "website"
                anchors.verticalCenter: parent.verticalCenter
                visible: AppInfo.hasWebsite
                text: "Website"
                onClicked: Qt.openUrlExternally(AppInfo.websiteUrl)
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: AppInfo.hasWebsite
                text: "·"
                textFormat: Text.PlainText
                font: Fonts.system(12)
                color: Color.textTertiary
            }

            LinkButton {
                objectName: "acknowledgements"
                anchors.verticalCenter: parent.verticalCenter
                text: "Acknowledgements"
                onClicked: view.showAcknowledgements = true
            }
        }

        Text {
            objectName: "copyright"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            Layout.maximumWidth: column.width
            text: AppInfo.copyrightText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Fonts.system(11)
            color: Color.textTertiary
        }
    }

    // Built, and shown over this view's window, while showAcknowledgements is set.
    Loader {
        id: sheetLoader

        active: view.showAcknowledgements
        sourceComponent: AcknowledgementsSheet {}
    }

    Connections {
        target: view.sheet

        function onClosing() {
            view.showAcknowledgements = false
        }
    }
}
