import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// A menu of the application's menu bar, drawn in the palette.
Menu {
    topPadding: 5
    bottomPadding: 5
    delegate: AppMenuItem {}

    background: Rectangle {
        implicitWidth: 230
        radius: 6
        color: Color.cardBackground
        border.width: 1
        border.color: Color.cardBorder
    }
}
