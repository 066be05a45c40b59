import QtQuick
import Tidwick

// The sweep review. Stands in until the screen is built.
ScreenPlaceholder {
    title: "Sweep"
}
