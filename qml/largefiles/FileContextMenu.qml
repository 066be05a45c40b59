import QtQuick
import Tidwick

// The menu of one file of the table: Quick Look, Open, Show in Finder.
AppMenu {
    id: menu

    property string path
    // What held the keyboard when the menu opened by the keyboard; it gets
    // it back once the menu closes.
    property Item origin

    function openFor(file: string, item: Item, x: real, y: real) {
        path = file
        popup(item, x, y)
        // From the keyboard the first item is lit, so Return takes it at once.
        if (origin)
            currentIndex = 0
    }

    onClosed: {
        if (origin && origin.visible)
            origin.forceActiveFocus(Qt.TabFocusReason)
        origin = null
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
