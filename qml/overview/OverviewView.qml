import QtQuick
import Tidwick

// The overview. Stands in until the screen is built.
ScreenPlaceholder {
    title: "Overview"
}
