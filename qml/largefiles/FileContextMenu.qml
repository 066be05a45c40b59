import QtQuick
import Tidwick

// The menu of one file of the table: Quick Look, Open, Show in Finder.
AppMenu {
    id: menu

    property string path

    function openFor(file: string, item: Item, x: real, y: real) {
        path = file
        popup(item, x, y)
    }

    AppMenuItem {
        objectName: "quickLookItem"
        text: "Quick Look"
        onTriggered: AppState.previewFile(menu.path)
    }

    AppMenuItem {
        objectName: "openItem"
        text: "Open"
        onTriggered: AppState.openFile(menu.path)
    }

    AppMenuItem {
        objectName: "revealItem"
        text: "Show in Finder"
        onTriggered: AppState.revealInFinder(menu.path)
    }
}
