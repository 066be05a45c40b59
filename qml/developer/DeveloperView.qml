import QtQuick
import Tidwick

// The developer files. Stands in until the screen is built.
ScreenPlaceholder {
    title: "Developer"
}
