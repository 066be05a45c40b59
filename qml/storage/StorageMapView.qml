import QtQuick
import Tidwick

// The storage map. Stands in until the screen is built.
ScreenPlaceholder {
    title: "Storage Map"
}
