import QtQuick
import Tidwick

// The large and old files. Stands in until the screen is built.
ScreenPlaceholder {
    title: "Large Files"
}
