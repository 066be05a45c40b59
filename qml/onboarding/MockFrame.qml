import QtQuick
import Tidwick

// The setting of an onboarding illustration: a 400 x 420 warm tile with a
// 310-point panel centred on it, raised by a soft warm shadow. The panel's
// content is the children, laid out from the top, and gives the height;
// the panel fades and scales about its centre as a whole.
Item {
    id: frame

    property real panelRadius: 14
    property real panelOpacity: 1
    property real panelScale: 1
    default property alias content: panelBody.data

    implicitWidth: 400
    implicitHeight: 420

    Rectangle {
        anchors.fill: parent
        radius: 24
        antialiasing: true
        color: Color.warmBackground
    }

    Item {
        id: panelItem

        anchors.centerIn: parent
        width: 310
        height: panelBody.childrenRect.height
        opacity: frame.panelOpacity
        scale: frame.panelScale

        BlurredShadow {
            anchors.fill: parent
            anchors.margins: -reach
            radius: frame.panelRadius
            blur: 15
            offsetY: 12
            color: Qt.rgba(60 / 255, 45 / 255, 20 / 255, 0.14)
        }

        Rectangle {
            anchors.fill: parent
            radius: frame.panelRadius
            antialiasing: true
            color: Color.cardBackground
        }

        Item {
            id: panelBody

            width: parent.width
            height: childrenRect.height
        }
    }
}
