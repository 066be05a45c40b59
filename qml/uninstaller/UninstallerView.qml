import QtQuick
import Tidwick

// The uninstaller. Stands in until the screen is built.
ScreenPlaceholder {
    title: "Uninstaller"
}
