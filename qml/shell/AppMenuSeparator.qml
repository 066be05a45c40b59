import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The line between two groups of a menu.
MenuSeparator {
    topPadding: 4
    bottomPadding: 4
    leftPadding: 12
    rightPadding: 12

    contentItem: Rectangle {
        implicitHeight: 1
        color: Color.separator
    }
}
