import QtQuick
import Tidwick

// The settings form. Stands in until the form is built; the updates
// section is already here.
ScreenPlaceholder {
    title: "Settings"

    UpdatesSection {
        width: 560
    }
}
