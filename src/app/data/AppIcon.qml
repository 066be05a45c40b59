import QtQuick
import Tidwick

// The application icon for the desktop: the detailed logo over the whole
// frame (tidwick-render AppIcon.qml OUT.png 256x256).
Item {
    AppLogo {
        anchors.fill: parent
        detailed: true
    }
}
