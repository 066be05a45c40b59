import QtQuick
import Tidwick

// One component of the module on the window background, `contentWidth`
// points wide with a 24-point margin, as high as it needs: for pictures of
// pieces that no window shows yet.
Window {
    id: preview

    property url source
    property int contentWidth: 600

    color: Color.windowBackground
    width: contentWidth
    height: loader.implicitHeight + 48

    Loader {
        id: loader

        x: 24
        y: 24
        width: preview.contentWidth - 48
        source: preview.source
    }
}
