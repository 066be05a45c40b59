import QtQuick
import Tidwick

// The detail column: the screen of the selected page (none reads as the
// overview), filling the column on the window background. Only the shown
// screen exists; switching pages builds the new one.
Rectangle {
    id: detail

    function screen(item: int): Component {
        switch (item) {
        case SidebarItem.Sweep:
            return sweepScreen
        case SidebarItem.Developer:
            return developerScreen
        case SidebarItem.Uninstaller:
            return uninstallerScreen
        case SidebarItem.Storage:
            return storageScreen
        case SidebarItem.Large:
            return largeFilesScreen
        case SidebarItem.Settings:
            return settingsScreen
        default:
            return overviewScreen
        }
    }

    color: Color.windowBackground

    // Where the keyboard goes when the page holding it is replaced: the new
    // page's landing control (its card's main action, Large Files' table),
    // else its first control.
    Loader {
        objectName: "screen"
        FocusKeeper.page: true
        anchors.fill: parent
        sourceComponent: detail.screen(AppState.selection)
    }

    Component {
        id: overviewScreen

        OverviewView {}
    }

    Component {
        id: sweepScreen

        SweepReviewView {}
    }

    Component {
        id: developerScreen

        DeveloperView {}
    }

    Component {
        id: uninstallerScreen

        UninstallerView {}
    }

    Component {
        id: storageScreen

        StorageMapView {}
    }

    Component {
        id: largeFilesScreen

        LargeFilesView {}
    }

    Component {
        id: settingsScreen

        SettingsView {}
    }
}
