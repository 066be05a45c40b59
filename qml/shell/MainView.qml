import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The sidebar beside the detail column. The sidebar can be dragged between
// 200 and 260 points wide and never hidden; the detail column keeps at
// least 680.
SplitView {
    orientation: Qt.Horizontal

    handle: Rectangle {
        implicitWidth: 1
        color: Color.separator

        // A wider grip than the hairline.
        containmentMask: Item {
            x: -3
            width: 7
            height: parent ? parent.height : 0
        }
    }

    SidebarView {
        SplitView.minimumWidth: 200
        SplitView.preferredWidth: 216
        SplitView.maximumWidth: 260
    }

    DetailView {
        SplitView.minimumWidth: 680
        SplitView.fillWidth: true
    }
}
