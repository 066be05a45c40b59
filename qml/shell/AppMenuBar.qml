pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Tidwick

// The application's commands, in the main window's menu bar: the
// application menu "Tidwick" and the "Sweep" menu. What needs a finished
// onboarding is disabled, not hidden, until then; a disabled command's
// shortcut does nothing. The keyboard reaches the menus as the desktop has
// it (MenuBarKeys): F10, Alt and a title's underlined first letter; a menu
// so opened lights its first command, and when it closes the keyboard goes
// back where it was.
MenuBar {
    id: bar

    // Where the keyboard was when a key opened a menu.
    property Item keyboardReturn: null
    // The open menu's place in the bar, -1 while none is open.
    readonly property int openMenuIndex: {
        for (let i = 0; i < bar.count; ++i) {
            if (bar.menuAt(i) && bar.menuAt(i).visible)
                return i
        }
        return -1
    }

    // Opens menu `index` from the keyboard, or closes it when it is open.
    function openByKeyboard(index: int) {
        const title = bar.itemAt(index) as MenuBarItem
        if (!title || !title.menu)
            return
        if (title.menu.visible) {
            title.menu.close()
            return
        }
        if (!bar.keyboardReturn)
            bar.keyboardReturn = bar.Window.activeFocusItem
        title.triggered()
        for (let i = 0; i < title.menu.count; ++i) {
            const command = title.menu.itemAt(i)
            // Separators carry no action.
            if (command && command.enabled && command.action) {
                title.menu.currentIndex = i
                break
            }
        }
    }

    function giveKeyboardBack() {
        const item = bar.keyboardReturn
        bar.keyboardReturn = null
        for (let i = 0; i < bar.count; ++i) {
            if (bar.menuAt(i).visible)
                return
        }
        if (item)
            item.forceActiveFocus()
    }

    MenuBarKeys {
        id: keys

        window: bar.Window.window
        titles: {
            const titles = []
            for (let i = 0; i < bar.count; ++i)
                titles.push(bar.menuAt(i) ? bar.menuAt(i).title : "")
            return titles
        }
        menuOpen: bar.openMenuIndex >= 0
        onMenuRequested: index => bar.openByKeyboard(index)
        onStepRequested: step => bar.openByKeyboard((bar.openMenuIndex + step + bar.count) % bar.count)
    }

    delegate: MenuBarItem {
        id: barItem

        implicitHeight: 26
        leftPadding: 10
        rightPadding: 10
        topPadding: 0
        bottomPadding: 0
        font: Fonts.system(13, barItem.text === "Tidwick" ? Font.DemiBold : Font.Normal)

        // The title's first letter is underlined while the keys show it.
        contentItem: Text {
            text: keys.lettersShown ? "<u>" + barItem.text.charAt(0) + "</u>" + barItem.text.slice(1) : barItem.text
            textFormat: keys.lettersShown ? Text.StyledText : Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font: barItem.font
            color: Color.textPrimary
        }

        background: Rectangle {
            radius: 4
            color: barItem.down || barItem.highlighted ? Color.controlFill : "transparent"
        }

        // A menu that closes while the pointer rests on its title (Escape,
        // a shortcut) leaves the bar counting it open, so that the next
        // click on a title would only close it again. Unless a click on the
        // title is what closed it (the bar counts that one itself, on the
        // release), the bar is told the menu is gone, and the keyboard focus
        // stays where the menu left it.
        property bool pressedSinceShown: false

        onPressed: barItem.pressedSinceShown = true

        function settle() {
            const clicked = barItem.pressedSinceShown
            barItem.pressedSinceShown = false
            if (clicked || !barItem.menu || barItem.menu.visible || !barItem.highlighted)
                return
            const focused = barItem.Window.activeFocusItem
            barItem.triggered()
            if (focused)
                focused.forceActiveFocus()
        }

        // Settles once the event that closed the menu is done with.
        Timer {
            id: settling

            interval: 0
            onTriggered: {
                barItem.settle()
                bar.giveKeyboardBack()
            }
        }

        Connections {
            target: barItem.menu

            function onAboutToShow() {
                barItem.pressedSinceShown = false
            }

            function onClosed() {
                settling.restart()
            }
        }
    }

    background: Rectangle {
        implicitHeight: 28
        color: Color.panelBackground

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Color.separator
        }
    }

    AppMenu {
        objectName: "applicationMenu"
        title: "Tidwick"

        Action {
            objectName: "about"
            text: "About Tidwick"
            onTriggered: WindowOpener.openWindow("about")
        }

        Action {
            objectName: "checkForUpdates"
            text: "Check for Updates…"
            enabled: Updater.canCheckNow
            onTriggered: Updater.checkNow()
        }

        AppMenuSeparator {}

        Action {
            objectName: "settings"
            text: "Settings…"
            shortcut: "Ctrl+,"
            enabled: AppState.hasOnboarded
            onTriggered: AppState.selection = SidebarItem.Settings
        }

        AppMenuSeparator {}

        Action {
            objectName: "quit"
            text: "Quit Tidwick"
            shortcut: "Ctrl+Q"
            onTriggered: Qt.quit()
        }
    }

    AppMenu {
        objectName: "sweepMenu"
        title: "Sweep"

        Action {
            objectName: "scanNow"
            text: "Scan Now"
            shortcut: "Ctrl+R"
            enabled: AppState.hasOnboarded
            onTriggered: AppState.startScan(true)
        }

        Action {
            objectName: "reviewAndSweep"
            text: "Review & Sweep"
            shortcut: "Ctrl+Shift+S"
            enabled: AppState.hasOnboarded
            onTriggered: AppState.selection = SidebarItem.Sweep
        }
    }
}
